// tessarin-probe research: the deep research runtime's plan format, report texts, options
// and one research agent against the scripted model and canned tools.
//
//   research validate-plan FILE [--compile] [--max-sections N]
//   research apply-patch ARTIFACT_FILE ANSWER_FILE
//   research title TEXT
//   research similarity FILE_A FILE_B
//   research parse-section OUTPUT_FILE --id S1.1 --title T [--allow-unwrapped]
//   research options --profile P [--planning-writers N] [--judge on|off] [--concurrency N] ...
//   research agent --script RULES.jsonl --profile P --prompt TEXT [--rounds N]

#include "family.h"

#include "app/packages/deep_research/deep_research.h"
#include "app/packages/deep_research/testing/fakes.h"
#include "app/platform/async/wait.h"
#include "app/platform/errors/errors.h"

#include <cstdio>
#include <functional>

namespace tessarin::probe {

namespace {

    using namespace deep_research;
    using Json = nlohmann::ordered_json;

    void printExact(QString const& text)
    {
        QByteArray const bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    }

    void printJson(Json const& value) { printLine(QString::fromStdString(jsonText(value))); }

    std::optional<QString> readText(QString const& path)
    {
        auto const bytes = readInput(path);
        if (!bytes)
            return std::nullopt;
        return QString::fromUtf8(*bytes);
    }

    int validatePlan(QStringList args)
    {
        bool const compile = takeFlag(args, QStringLiteral("--compile"));
        auto const most = takeOption(args, QStringLiteral("--max-sections"));
        if (!most || args.size() != 1)
            return usageOf("research");
        auto text = readText(args.first());
        if (!text)
            return exitFailed;
        if (compile)
            text = compilePlanningSubmission(*text);
        ParsedBundle const bundle = parseAndValidateBundle(*text, most->value_or(QStringLiteral("16")).toInt());
        for (QString const& error : bundle.errors)
            printLine(error);
        if (!bundle.errors.isEmpty())
            return exitFailed;
        printLine(QStringLiteral("ok"));
        if (compile)
            printExact(*text);
        return 0;
    }

    int applyPatch(QStringList const& args)
    {
        if (args.size() != 2)
            return usageOf("research");
        auto const artifact = readText(args[0]);
        auto const answer = artifact ? readText(args[1]) : std::nullopt;
        if (!answer)
            return exitFailed;
        try {
            printExact(applyExactPatches(*artifact, *answer));
            return 0;
        } catch (DeepResearchException const& e) {
            return failWith(e.message());
        }
    }

    int similarity(QStringList const& args)
    {
        if (args.size() != 2)
            return usageOf("research");
        auto const a = readText(args[0]);
        auto const b = a ? readText(args[1]) : std::nullopt;
        if (!b)
            return exitFailed;
        printLine(QString::number(similarityRatio(*a, *b), 'f', 6));
        return 0;
    }

    int parseSection(QStringList args)
    {
        bool const unwrapped = takeFlag(args, QStringLiteral("--allow-unwrapped"));
        auto const id = takeOption(args, QStringLiteral("--id"));
        auto const title = takeOption(args, QStringLiteral("--title"));
        if (!id || !title || !*id || !*title || args.size() != 1)
            return usageOf("research");
        auto const output = readText(args.first());
        if (!output)
            return exitFailed;
        SectionSpec spec;
        spec.id = **id;
        spec.title = **title;
        spec.level = spec.id.contains(u'.') ? 3 : 2;
        try {
            printExact(parseSectionOutput(*output, spec, unwrapped));
            return 0;
        } catch (DeepResearchException const& e) {
            return failWith(e.message());
        }
    }

    // --profile P plus any option overrides; none after printing the usage or the error.
    std::expected<DeepResearchOptions, int> optionsFrom(QStringList& args)
    {
        auto const profileText = takeOption(args, QStringLiteral("--profile"));
        auto const profile = profileText && *profileText ? profileFromName(**profileText) : std::nullopt;
        if (!profile)
            return std::unexpected(usageOf("research"));
        DeepResearchOptions options = DeepResearchOptions::forProfile(*profile);
        struct IntOption {
            char const* flag;
            int DeepResearchOptions::*field;
        };
        IntOption const ints[] = {
            { "--planning-writers", &DeepResearchOptions::planningWriters },
            { "--planning-revision-rounds", &DeepResearchOptions::planningRevisionRounds },
            { "--editor-revision-rounds", &DeepResearchOptions::editorRevisionRounds },
            { "--max-tool-calls", &DeepResearchOptions::maxToolCalls },
            { "--max-search-calls", &DeepResearchOptions::maxSearchCalls },
            { "--max-fetch-calls", &DeepResearchOptions::maxFetchCalls },
            { "--concurrency", &DeepResearchOptions::concurrency },
            { "--max-output-tokens", &DeepResearchOptions::maxOutputTokens },
            { "--terminal-max-tokens", &DeepResearchOptions::terminalMaxTokens },
            { "--max-sections", &DeepResearchOptions::maxSections },
        };
        for (auto const& option : ints) {
            auto const value = takeOption(args, QString::fromLatin1(option.flag));
            if (!value)
                return std::unexpected(usageOf("research"));
            bool ok = true;
            if (*value)
                options.*option.field = (*value)->toInt(&ok);
            if (!ok)
                return std::unexpected(failWith(QString::fromLatin1(option.flag) + QStringLiteral(" needs a number")));
        }
        auto const judge = takeOption(args, QStringLiteral("--judge"));
        if (!judge)
            return std::unexpected(usageOf("research"));
        if (*judge)
            options.judgeEnabled = **judge == QStringLiteral("on");
        try {
            options.validate();
        } catch (errors::ArgumentError const& e) {
            return std::unexpected(failWith(e.message()));
        }
        return options;
    }

    int showOptions(QStringList args)
    {
        auto const options = optionsFrom(args);
        if (!options)
            return options.error();
        if (!args.isEmpty())
            return usageOf("research");
        DeepResearchOptions const& o = *options;
        printJson(Json { { "planningWriters", o.planningWriters }, { "judgeEnabled", o.judgeEnabled },
            { "judgeSearchEnabled", o.judgeSearchEnabled }, { "criticSearchEnabled", o.criticSearchEnabled },
            { "planningRevisionRounds", o.planningRevisionRounds },
            { "planningMaxToolRounds", o.planningMaxToolRounds }, { "researchMaxToolRounds", o.researchMaxToolRounds },
            { "maxToolCalls", o.maxToolCalls }, { "maxSearchCalls", o.maxSearchCalls },
            { "maxFetchCalls", o.maxFetchCalls }, { "concurrency", o.concurrency },
            { "maxOutputTokens", o.maxOutputTokens }, { "terminalMaxTokens", o.terminalMaxTokens },
            { "repairMaxAttempts", o.repairMaxAttempts }, { "editorMode", editorModeName(o.editorMode).toStdString() },
            { "editorRevisionRounds", o.editorRevisionRounds }, { "maxSections", o.maxSections } });
        return 0;
    }

    // One line of a rules file: when it matches a request, and the reply it gives.
    struct Rule {
        std::optional<QString> label;
        std::optional<int> round;
        std::optional<QString> contains;
        LlmResponse reply;
    };

    std::optional<LlmFinishReason> finishReasonFrom(QString const& name)
    {
        for (auto reason :
            { LlmFinishReason::stop, LlmFinishReason::length, LlmFinishReason::toolCalls, LlmFinishReason::error }) {
            if (finishReasonName(reason) == name)
                return reason;
        }
        return std::nullopt;
    }

    std::expected<QList<Rule>, QString> readRules(QString const& text)
    {
        QList<Rule> rules;
        int lineNumber = 0;
        for (QString const& line : text.split(u'\n')) {
            ++lineNumber;
            if (line.trimmed().isEmpty())
                continue;
            QString const where = QStringLiteral("rule line ") + QString::number(lineNumber) + QStringLiteral(": ");
            Json const item = Json::parse(line.toStdString(), nullptr, false);
            if (!item.is_object() || !item.value("match", Json::object()).is_object()
                || !item.value("reply", Json::object()).is_object())
                return std::unexpected(where + QStringLiteral("not a rule object"));
            Json const match = item.value("match", Json::object());
            Json const reply = item.value("reply", Json::object());
            Rule rule;
            try {
                if (match.contains("label"))
                    rule.label = QString::fromStdString(match["label"].get<std::string>());
                if (match.contains("round"))
                    rule.round = match["round"].get<int>();
                if (match.contains("contains"))
                    rule.contains = QString::fromStdString(match["contains"].get<std::string>());
                rule.reply.text = QString::fromStdString(reply.value("text", std::string()));
                rule.reply.error = QString::fromStdString(reply.value("error", std::string()));
                for (Json const& call : reply.value("toolCalls", Json::array()))
                    rule.reply.toolCalls.append(LlmToolCall { QString::fromStdString(call.value("id", std::string())),
                        QString::fromStdString(call.at("name").get<std::string>()),
                        call.value("arguments", Json::object()) });
                Json const usage = reply.value("usage", Json::object());
                rule.reply.usage
                    = LlmUsage { usage.value("inputTokens", qint64(0)), usage.value("outputTokens", qint64(0)),
                          usage.value("cacheReadTokens", qint64(0)), usage.value("cacheWriteTokens", qint64(0)),
                          usage.value("reasoningTokens", qint64(0)), usage.value("costUsd", 0.0) };
            } catch (Json::exception const& e) {
                return std::unexpected(where + QString::fromUtf8(e.what()));
            }
            auto const reason = finishReasonFrom(QString::fromStdString(
                reply.value("finishReason", std::string(rule.reply.toolCalls.isEmpty() ? "stop" : "toolCalls"))));
            if (!reason)
                return std::unexpected(where + QStringLiteral("unknown finishReason"));
            rule.reply.finishReason = *reason;
            rules.append(std::move(rule));
        }
        return rules;
    }

    int runAgentScript(QStringList args)
    {
        auto const script = takeOption(args, QStringLiteral("--script"));
        auto const prompt = takeOption(args, QStringLiteral("--prompt"));
        auto const rounds = takeOption(args, QStringLiteral("--rounds"));
        if (!script || !prompt || !rounds || !*script || !*prompt)
            return usageOf("research");
        auto const options = optionsFrom(args);
        if (!options)
            return options.error();
        if (!args.isEmpty())
            return usageOf("research");
        auto const text = readText(**script);
        if (!text)
            return exitFailed;
        auto const rules = readRules(*text);
        if (!rules)
            return failWith(rules.error());

        QString const label = QStringLiteral("research-probe");
        auto model = std::make_shared<testing::FakeLlm>();
        model->fallback = [rules = *rules, label, model = model.get()](LlmRequest const& request) {
            int const round = static_cast<int>(model->requests.size());
            for (Rule const& rule : rules) {
                bool const matches = (!rule.label || *rule.label == label) && (!rule.round || *rule.round == round)
                    && (!rule.contains
                        || std::any_of(request.messages.cbegin(), request.messages.cend(),
                            [&](LlmMessage const& m) { return m.content.contains(*rule.contains); }));
                if (matches)
                    return rule.reply;
            }
            throw DeepResearchException(QStringLiteral("no rule matches request ") + QString::number(round));
        };
        auto toolbox = std::make_shared<testing::FakeToolbox>();
        auto recording = std::make_shared<RecordingLlm>(model);
        auto channel = std::make_shared<DeepResearchEventChannel>();
        channel->listen([](DeepResearchEvent const& event) { printJson(Json { { "event", eventToJson(event) } }); });
        ResearchAgent agent(std::make_shared<DeepResearchCancelToken>(), channel->emitter(), label, recording, *options,
            QStringLiteral("You are a research agent."), toolbox);
        int status = 0;
        try {
            QString const answer = async::waitForTask(agent.research(**prompt,
                QStringLiteral("Write the final answer."), options->maxOutputTokens,
                rounds->value_or(QString::number(options->researchMaxToolRounds)).toInt(), options->terminalMaxTokens));
            printJson(Json { { "answer", answer.toStdString() } });
        } catch (DeepResearchException const& e) {
            printLine(QStringLiteral("error: ") + e.message());
            status = exitFailed;
        }
        for (LlmRequest const& request : model->requests)
            printJson(Json { { "request", requestToJson(request) } });
        printJson(Json { { "usage", usageToJson(recording->usage()) } });
        return status;
    }

    struct Command {
        char const* name;
        std::function<int(QStringList)> run;
    };

} // namespace

int runResearch(QStringList const& args)
{
    static Command const commands[] = {
        { "validate-plan", &validatePlan },
        { "apply-patch", &applyPatch },
        { "similarity", &similarity },
        { "parse-section", &parseSection },
        { "options", &showOptions },
        { "agent", &runAgentScript },
        { "title",
            [](QStringList rest) {
                printLine(reportTitle(rest.join(u' ')));
                return 0;
            } },
    };
    if (args.isEmpty())
        return usageOf("research");
    for (Command const& command : commands) {
        if (args.first() == QString::fromLatin1(command.name))
            return command.run(args.mid(1));
    }
    return usageOf("research");
}

} // namespace tessarin::probe
