// tessarin-probe agent: what the model is sent, through the same functions a run uses.
//
//   agent system-prompt --mode plan|write|yolo [--workspace DIR] [--overlay FILE]...
//                       [--excerpt FILE] [--pdf FILE]      the system prompt as text
//   agent user-message --text T [--attach FILE]...         the user message as JSON, image
//                                                          blocks summarised
//   agent drop [--store DIR] [--existing PATH]... ITEM...  the drop result as JSON; an item
//                                                          "bytes:FILE" is dropped without
//                                                          a path

#include "agent_family.h"
#include "keys_family.h"

#include "app/features/agent/prompt/prompt.h"
#include "app/features/agent/run/run.h"
#include "app/platform/async/wait.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace tessarin::probe {

using values::Json;
using namespace tessarin::agent;

namespace {

    // Every repeated option NAME VALUE, in order.
    std::expected<QStringList, QString> takeAll(QStringList& args, QString const& name)
    {
        QStringList values;
        while (true) {
            auto const value = takeOption(args, name);
            if (!value)
                return std::unexpected(value.error());
            if (!*value)
                return values;
            values.push_back(**value);
        }
    }

    std::optional<QString> readText(QString const& path)
    {
        auto const bytes = readInput(path);
        return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
    }

    int systemPrompt(QStringList args)
    {
        auto const mode = takeOption(args, QStringLiteral("--mode"));
        auto const workspace = takeOption(args, QStringLiteral("--workspace"));
        auto const excerpt = takeOption(args, QStringLiteral("--excerpt"));
        auto const pdf = takeOption(args, QStringLiteral("--pdf"));
        auto const overlays = takeAll(args, QStringLiteral("--overlay"));
        if (!mode || !*mode || !workspace || !excerpt || !pdf || !overlays || !args.isEmpty())
            return usageOf("agent");
        run::DirectSystemPromptInputs inputs;
        if (**mode == u"plan")
            inputs.mode = model::AgentMode::plan;
        else if (**mode == u"yolo")
            inputs.mode = model::AgentMode::yolo;
        else if (**mode != u"write")
            return failWith(QStringLiteral("the mode is plan, write or yolo"));
        for (QString const& path : *overlays) {
            auto const text = readText(path);
            if (!text)
                return exitFailed;
            inputs.overlays.push_back(*text);
        }
        for (auto const& [option, target] :
            { std::pair(*excerpt, &inputs.regulationExcerpt), std::pair(*pdf, &inputs.pdfContext) }) {
            if (!option)
                continue;
            auto const text = readText(*option);
            if (!text)
                return exitFailed;
            *target = *text;
        }
        if (*workspace) {
            inputs.workspaceRoot = **workspace;
            inputs.projectInstructions = async::waitForTask(run::loadProjectInstructions(**workspace));
        }
        printLine(run::AgentHarnessRunner::buildDirectSystemPrompt(inputs));
        return 0;
    }

    Json imageSummary(agent_harness::ImageContent const& image)
    {
        QByteArray const bytes = QByteArray::fromBase64(image.data.toLatin1());
        QSize const size = QImage::fromData(bytes).size();
        return Json { { "type", "image" }, { "mimeType", image.mimeType.toStdString() },
            { "size", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString() },
            { "bytes", bytes.size() } };
    }

    int userMessage(QStringList args)
    {
        auto const text = takeOption(args, QStringLiteral("--text"));
        auto const attached = takeAll(args, QStringLiteral("--attach"));
        if (!text || !*text || !attached || !args.isEmpty())
            return usageOf("agent");
        std::vector<model::AgentFileAttachment> attachments;
        for (QString const& path : *attached) {
            QFileInfo const info(path);
            attachments.push_back(model::AgentFileAttachment::fromPath(info.fileName(),
                QStringLiteral("file_%1").arg(attachments.size()), info.size(), info.absoluteFilePath()));
        }
        auto const message = async::waitForTask(prompt::buildAgentUserMessage(**text, attachments));
        if (auto const* plain = std::get_if<QString>(&message.content))
            return printJson(Json { { "role", "user" }, { "content", plain->toStdString() } });
        Json blocks = Json::array();
        for (auto const& block : std::get<agent_harness::ContentList>(message.content)) {
            if (auto const* image = std::get_if<agent_harness::ImageContent>(&block))
                blocks.push_back(imageSummary(*image));
            else if (auto const* textBlock = std::get_if<agent_harness::TextContent>(&block))
                blocks.push_back(Json { { "type", "text" }, { "text", textBlock->text.toString().toStdString() } });
        }
        return printJson(Json { { "role", "user" }, { "content", blocks } });
    }

    Json attachmentJson(model::AgentFileAttachment const& attachment)
    {
        return Json { { "fileName", attachment.fileName.toStdString() },
            { "kind", model::agentAttachmentKindName(attachment.kind).toStdString() },
            { "mime", optionalText(attachment.mime) }, { "sizeBytes", attachment.sizeBytes },
            { "itemCount", attachment.itemCount }, { "sourcePath", optionalText(attachment.sourcePath) } };
    }

    Json textList(QStringList const& texts)
    {
        Json out = Json::array();
        for (QString const& text : texts)
            out.push_back(text.toStdString());
        return out;
    }

    int drop(QStringList args)
    {
        auto const store = takeOption(args, QStringLiteral("--store"));
        auto const existing = takeAll(args, QStringLiteral("--existing"));
        if (!store || !existing || args.isEmpty())
            return usageOf("agent");
        // Without --store the images go to a scratch folder, never into the user's own store.
        QTemporaryDir scratch;
        QString const folder = *store ? **store : scratch.filePath(QStringLiteral("agent_images"));
        std::vector<prompt::AgentDroppedFile> items;
        for (QString const& item : args) {
            if (item.startsWith(QStringLiteral("bytes:"))) {
                QString const path = item.mid(6);
                auto const bytes = readInput(path);
                if (!bytes)
                    return exitFailed;
                items.push_back({ std::nullopt, *bytes, QFileInfo(path).fileName(), std::nullopt });
            } else {
                items.push_back({ item, std::nullopt, std::nullopt, std::nullopt });
            }
        }
        prompt::IoAgentDropService const service({}, model::IoAgentImageStore(folder));
        auto const result = async::waitForTask(service.process(items, *existing));
        Json attachments = Json::array();
        for (auto const& attachment : result.attachments)
            attachments.push_back(attachmentJson(attachment));
        return printJson(Json { { "attachments", attachments }, { "problems", textList(result.problems) },
            { "notes", textList(result.notes) } });
    }

} // namespace

std::optional<int> runAgentPrompt(QString const& command, QStringList args)
{
    if (command == u"system-prompt")
        return systemPrompt(args);
    if (command == u"user-message")
        return userMessage(args);
    if (command == u"drop")
        return drop(args);
    return std::nullopt;
}

} // namespace tessarin::probe
