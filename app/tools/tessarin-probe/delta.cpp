// tessarin-probe delta: the rich-text delta helpers of notes.
//
//   delta from-plain [FILE|-]            text in, operations out
//   delta from-markdown [FILE|-]         text in, operations out
//   delta to-plain [FILE|-]              operations (JSON) in, the normalised plain text out
//   delta valid [FILE|-]                 stored delta text in, its operations or "none" out
//   delta looks-like-markdown [FILE|-]   text in, "true" or "false" out
//   delta initial [FILE|-]               {"note_delta": TEXT|null, "note": TEXT} in, operations out
//
// Operations print as one line of compact JSON.

#include "family.h"

#include "app/shared/richtext/richtext.h"

namespace tessarin::probe {

namespace {

    using richtext::RichTextDelta;
    using values::Json;

    int printOps(Json const& ops)
    {
        printLine(QString::fromUtf8(values::dumpJson(ops)));
        return 0;
    }

} // namespace

int runDelta(QStringList const& args)
{
    if (args.isEmpty() || args.size() > 2)
        return usageOf("delta");
    QString const command = args[0];
    auto const bytes = readInput(args.value(1));
    if (!bytes)
        return exitFailed;
    QString const text = QString::fromUtf8(*bytes);

    if (command == QStringLiteral("from-plain"))
        return printOps(RichTextDelta::plainTextToDelta(text));
    if (command == QStringLiteral("from-markdown"))
        return printOps(RichTextDelta::markdownToDelta(text));
    if (command == QStringLiteral("looks-like-markdown")) {
        printLine(RichTextDelta::looksLikeMarkdown(text) ? QStringLiteral("true") : QStringLiteral("false"));
        return 0;
    }
    if (command == QStringLiteral("valid")) {
        auto const ops = RichTextDelta::decodeValid(text);
        if (!ops) {
            printLine(QStringLiteral("none"));
            return 0;
        }
        return printOps(*ops);
    }
    if (command == QStringLiteral("to-plain") || command == QStringLiteral("initial")) {
        auto const parsed = values::parseJson(*bytes);
        if (!parsed)
            return failWith(parsed.error());
        if (command == QStringLiteral("to-plain")) {
            printLine(RichTextDelta::plainTextOfDelta(*parsed));
            return 0;
        }
        if (!parsed->is_object())
            return failWith(QStringLiteral("expected an object with \"note_delta\" and \"note\""));
        std::optional<QString> stored;
        if (auto const delta = parsed->find("note_delta"); delta != parsed->end() && delta->is_string())
            stored = values::stringOf(*delta);
        QString const note = parsed->contains("note") ? values::stringOf((*parsed)["note"]) : QString();
        return printOps(RichTextDelta::resolveInitialDelta(stored, note));
    }
    return usageOf("delta");
}

} // namespace tessarin::probe
