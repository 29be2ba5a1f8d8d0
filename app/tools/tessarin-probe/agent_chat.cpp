// tessarin-probe agent chat: the chat store of one database file, through the repository the
// application uses. Output is JSON. The active chat of a scope is remembered in a preferences
// file beside the database; images live in "agent_images" beside it.
//
//   agent chat --db FILE [--user U] create SCOPE
//   agent chat --db FILE [--user U] append SESSION user|assistant TEXT [--status S] [--tool-json FILE]
//   agent chat --db FILE [--user U] list SCOPE | turns SESSION | torn
//   agent chat --db FILE [--user U] rename SESSION TITLE | claim SESSION | release SESSION OUTCOME
//   agent chat --db FILE [--user U] stage-rewind SESSION MESSAGE | commit-rewind SESSION
//   agent chat --db FILE [--user U] branch SESSION MESSAGE | delete SESSION... | prune SCOPE
//   agent chat --db FILE [--user U] compaction SESSION show|clear|save BOUNDARY SUMMARY [--reason R] [--cost C]
//   agent chat --db FILE [--user U] active SCOPE [set ID|new [PLAYBOOK]|prune]

#include "agent_family.h"
#include "keys_family.h"

#include "app/core/storage/database/database_provider.h"
#include "app/features/agent/data/data.h"
#include "app/platform/errors/errors.h"

#include <QFileInfo>
#include <QUuid>

namespace tessarin::probe {

using values::Json;
using namespace tessarin::agent;
using namespace tessarin::agent::data;

namespace {

    Json rowsJson(std::vector<ChatSession> const& rows)
    {
        Json out = Json::array();
        for (auto const& row : rows)
            out.push_back(row.toJson());
        return out;
    }

    char const* turnStatusName(model::AgentTurnStatus status)
    {
        switch (status) {
        case model::AgentTurnStatus::streaming:
            return "streaming";
        case model::AgentTurnStatus::error:
            return "error";
        case model::AgentTurnStatus::cancelled:
            return "cancelled";
        case model::AgentTurnStatus::done:
            break;
        }
        return "done";
    }

    Json turnJson(model::AgentTurn const& turn)
    {
        Json json { { "id", values::jsonString(turn.id) }, { "isUser", turn.isUser },
            { "text", values::jsonString(turn.text) }, { "status", turnStatusName(turn.status) },
            { "error", optionalText(turn.error) }, { "isQueued", turn.isQueued },
            { "model", optionalText(turn.model) } };
        if (!turn.toolActivity.empty())
            json["tools"] = *values::parseJson(encodeTools(turn.toolActivity).toUtf8());
        if (turn.usage)
            json["usage"] = turn.usage->toJson();
        return json;
    }

    class ChatProbe {
    public:
        ChatProbe(QString const& dbPath, UserId user)
            : m_user(user)
            , m_database(std::make_shared<storage::AppDatabase>(dbPath))
            , m_preferences(prefs::PreferencesStore::open(
                  QFileInfo(dbPath).absoluteDir().filePath(QString::fromLatin1(prefs::PreferencesStore::fileName))))
            , m_images(std::make_shared<FolderAgentImageStore>(
                  QFileInfo(dbPath).absoluteDir().filePath(QStringLiteral("agent_images"))))
            , m_container(std::vector<state::Override> {
                  state::overrideWithValue(prefs::appPreferencesProvider, m_preferences),
                  state::overrideWithValue(storage::appDatabaseProvider, m_database),
                  state::overrideWithValue(agentImageStoreProvider, std::shared_ptr<AgentImageStore>(m_images)),
                  state::overrideWithValue(
                      userAuthProvider, user ? std::optional(AppUser { *user }) : std::optional<AppUser>()),
              })
        {
        }

        ~ChatProbe() { (void)async::waitForTask(m_database->close()); }

        int run(QStringList args)
        {
            try {
                return dispatch(std::move(args));
            } catch (errors::AppError const& error) {
                return failWith(error.message());
            }
        }

    private:
        ChatRepository& repo() { return *m_container.read(chatRepositoryProvider); }

        template <class T> T wait(QCoro::Task<T>&& task) { return async::waitForTask(std::move(task)); }

        int session(QString const& id)
        {
            auto const row = wait(repo().sessionById(id));
            return printJson(row ? row->toJson() : Json(nullptr));
        }

        int dispatch(QStringList args)
        {
            auto const status = takeOption(args, QStringLiteral("--status"));
            auto const toolJson = takeOption(args, QStringLiteral("--tool-json"));
            auto const reason = takeOption(args, QStringLiteral("--reason"));
            auto const cost = takeOption(args, QStringLiteral("--cost"));
            if (!status || !toolJson || !reason || !cost || args.isEmpty())
                return usageOf("agent");
            QString const op = args.takeFirst();
            auto const arity = [&](qsizetype n) { return args.size() == n; };

            if (op == u"create" && arity(1))
                return printJson(wait(repo().createSession(args[0], m_user)).toJson());
            if (op == u"append" && arity(3))
                return append(args[0], args[1], args[2], status->value_or(QStringLiteral("done")), *toolJson);
            if (op == u"list" && arity(1))
                return printJson(rowsJson(wait(repo().sessionsForScopes({ args[0] }, m_user))));
            if (op == u"turns" && arity(1)) {
                Json out = Json::array();
                for (auto const& turn : turnsFor(wait(repo().messagesFor(args[0]))))
                    out.push_back(turnJson(turn));
                return printJson(out);
            }
            if (op == u"torn" && arity(0))
                return printJson(rowsJson(wait(repo().tornSessions())));
            if (op == u"rename" && arity(2))
                return wait(repo().renameSession(args[0], args[1])), session(args[0]);
            if (op == u"claim" && arity(1))
                return wait(repo().claimRun(args[0])), session(args[0]);
            if (op == u"release" && arity(2))
                return wait(repo().releaseRun(args[0], args[1])), session(args[0]);
            if (op == u"stage-rewind" && arity(2))
                return wait(repo().stageRestore(args[0], args[1])), session(args[0]);
            if (op == u"commit-rewind" && arity(1))
                return printJson(idsJson(wait(repo().commitRestoreOnSend(args[0]))));
            if (op == u"branch" && arity(2))
                return printJson(wait(repo().branchSession(args[0], args[1])).toJson());
            if (op == u"delete" && !args.isEmpty()) {
                wait(repo().deleteSessions(args));
                return printJson(Json { { "deleted", idsJson(args) } });
            }
            if (op == u"prune" && arity(1)) {
                auto const pruned = async::waitForTask(m_database->pruneChat(args[0], m_user));
                if (!pruned)
                    return failWith(pruned.error().message);
                return printJson(rowsJson(wait(repo().sessionsForScopes({ args[0] }, m_user))));
            }
            if (op == u"compaction" && args.size() >= 2)
                return compaction(args, *reason, *cost);
            if (op == u"active" && !args.isEmpty())
                return active(args);
            return usageOf("agent");
        }

        static Json idsJson(QStringList const& ids)
        {
            Json out = Json::array();
            for (auto const& id : ids)
                out.push_back(values::jsonString(id));
            return out;
        }

        int append(QString const& chat, QString const& role, QString const& text, QString const& status,
            std::optional<QString> const& toolFile)
        {
            QString const id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            if (role == u"user")
                return printJson(wait(repo().appendUserMessage(id, {}, chat, text, status)).toJson());
            if (role != u"assistant")
                return failWith(QStringLiteral("the role is user or assistant"));
            AssistantMessageFields fields;
            if (toolFile) {
                auto const bytes = readInput(*toolFile);
                if (!bytes)
                    return exitFailed;
                fields.toolActivity = decodeTools(QString::fromUtf8(*bytes));
            }
            return printJson(wait(repo().appendAssistantMessage(id, chat, status, text, fields)).toJson());
        }

        int compaction(
            QStringList const& args, std::optional<QString> const& reason, std::optional<QString> const& cost)
        {
            QString const chat = args[0];
            QString const what = args[1];
            if (what == u"clear" && args.size() == 2)
                wait(repo().clearCompaction(chat));
            else if (what == u"save" && args.size() == 4) {
                CompactionInput input;
                input.boundaryMessageId = args[2];
                input.summary = args[3];
                input.reason = reason.value_or(QStringLiteral("manual"));
                input.costUsd = cost ? cost->toDouble() : 0;
                wait(repo().saveCompaction(chat, input));
            } else if (what != u"show" || args.size() != 2)
                return usageOf("agent");
            auto const record = SessionCompaction::fromSession(wait(repo().sessionById(chat)));
            if (!record)
                return printJson(Json(nullptr));
            return printJson(Json { { "summary", values::jsonString(record->summary) },
                { "boundaryMessageId", values::jsonString(record->boundaryMessageId) },
                { "reason", values::jsonString(record->reason) }, { "costUsd", record->costUsd },
                { "spendUsd", record->spendUsd } });
        }

        int active(QStringList const& args)
        {
            auto& notifier = m_container.notifier(activeChatSessionProvider(args[0]));
            if (args.size() == 1)
                return printJson(
                    Json { { "active", optionalText(m_container.read(activeChatSessionProvider(args[0]))) } });
            QString const what = args[1];
            if (what == u"set" && args.size() == 3)
                wait(notifier.setActive(args[2]));
            else if (what == u"new" && args.size() <= 3)
                wait(notifier.createNew(args.size() == 3 ? std::optional(args[2]) : std::nullopt));
            else if (what == u"prune" && args.size() == 2)
                return printJson(Json { { "deleted", wait(notifier.pruneEmptySessions()) } });
            else
                return usageOf("agent");
            return printJson(Json { { "active", optionalText(m_container.read(activeChatSessionProvider(args[0]))) } });
        }

        UserId m_user;
        std::shared_ptr<storage::AppDatabase> m_database;
        std::shared_ptr<prefs::PreferencesStore> m_preferences;
        std::shared_ptr<FolderAgentImageStore> m_images;
        state::ProviderContainer m_container;
    };

} // namespace

std::optional<int> runAgentChat(QString const& command, QStringList args)
{
    if (command != u"chat")
        return std::nullopt;
    auto const db = takeOption(args, QStringLiteral("--db"));
    auto const user = takeOption(args, QStringLiteral("--user"));
    if (!db || !*db || !user)
        return usageOf("agent");
    return ChatProbe(**db, *user).run(args);
}

} // namespace tessarin::probe
