#include "app/features/agent/data/active_chat_session.h"

#include "app/features/agent/data/chat_providers.h"
#include "app/features/agent/data/chat_store_jobs.h"
#include "app/platform/async/fire_and_forget.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

namespace tessarin::agent::data {

namespace {
    Q_LOGGING_CATEGORY(lcActiveChat, "agent")
}

QString activeChatPreferenceKey(QString const& scopeId) { return QStringLiteral("chat_active_") + scopeId; }

ActiveChatSession::ActiveChatSession(QString scopeId)
    : m_scopeId(std::move(scopeId))
{
}

std::optional<QString> ActiveChatSession::build()
{
    try {
        auto const preferences = ref().read(prefs::appPreferencesProvider);
        return preferences ? preferences->getString(activeChatPreferenceKey(m_scopeId)) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

UserId ActiveChatSession::userOr(std::optional<QString> const& given)
{
    return given ? UserId(given) : signedInUserId(ref());
}

QCoro::Task<> ActiveChatSession::setActive(std::optional<QString> id)
{
    if (!mounted())
        co_return;
    setState(id);
    // The choice holds for this run even when it cannot be stored.
    try {
        auto const preferences = ref().read(prefs::appPreferencesProvider);
        if (!preferences)
            co_return;
        QString const key = activeChatPreferenceKey(m_scopeId);
        if (id)
            co_await preferences->setString(key, *id);
        else
            co_await preferences->remove(key);
    } catch (...) {
    }
}

QCoro::Task<std::optional<QString>> ActiveChatSession::adoptActive(std::optional<QString> userId)
{
    auto const active = state();
    if (!active)
        co_return std::nullopt;
    UserId const user = userOr(userId);
    auto const repository = ref().read(chatRepositoryProvider);
    auto const row = co_await repository->sessionById(*active);
    if (!row) {
        co_await setActive(std::nullopt);
        co_return std::nullopt;
    }
    if (user && (!row->userId || row->userId->isEmpty())) {
        storage::ChatSessionsCompanion values;
        values.set(&ChatSession::userId, user);
        auto const chatId = *active;
        auto job = [chatId, values](storage::Connection& db) {
            return storage::updateRows(db, values, QStringLiteral("id = ?"), { chatId });
        };
        (void)co_await repository->database().run(std::move(job));
    }
    co_return active;
}

QCoro::Task<QString> ActiveChatSession::createAndActivate(UserId userId, std::optional<QString> playbookId)
{
    co_await pruneEmptySessions(userId, std::nullopt);
    auto const repository = ref().read(chatRepositoryProvider);
    auto const created = co_await repository->createSession(m_scopeId, userId, playbookId);
    co_await setActive(created.id);
    co_return created.id;
}

QCoro::Task<QString> ActiveChatSession::ensureActive(std::optional<QString> userId)
{
    UserId const user = userOr(userId);
    auto const active = co_await adoptActive(user);
    if (!active)
        co_return co_await createAndActivate(user, std::nullopt);
    async::fireAndForget(
        pruneEmptySessions(user, active), lcActiveChat, QStringLiteral("Could not remove empty chats"));
    co_return *active;
}

QCoro::Task<QString> ActiveChatSession::createNew(std::optional<QString> playbookId)
{
    UserId const user = signedInUserId(ref());
    if (auto const active = state()) {
        bool reused = false;
        try {
            auto const repository = ref().read(chatRepositoryProvider);
            bool const hasMessages = need(co_await repository->database().chatSessionHasMessages(*active));
            if (!hasMessages) {
                if (!playbookId.value_or(QString()).trimmed().isEmpty())
                    co_await repository->setSessionPlaybook(*active, playbookId);
                reused = true;
            }
        } catch (...) {
            reused = false;
        }
        if (reused) {
            async::fireAndForget(
                pruneEmptySessions(user, active), lcActiveChat, QStringLiteral("Could not remove empty chats"));
            co_return *active;
        }
    }
    co_return co_await createAndActivate(user, playbookId);
}

QCoro::Task<int> ActiveChatSession::pruneEmptySessions(std::optional<QString> userId, std::optional<QString> exceptId)
{
    try {
        UserId const user = userOr(userId);
        auto const except = exceptId ? exceptId : state();
        auto const repository = ref().read(chatRepositoryProvider);
        co_return need(co_await repository->database().deleteEmptyChatSessions(except, m_scopeId, user));
    } catch (...) {
        co_return 0;
    }
}

const state::ProviderFamily<QString, state::NotifierProvider<ActiveChatSession>> activeChatSessionProvider(
    QStringLiteral("activeChatSessionProvider"), state::Lifetime::KeepAlive,
    [](QString const& scopeId) { return [scopeId] { return std::make_unique<ActiveChatSession>(scopeId); }; });

} // namespace tessarin::agent::data
