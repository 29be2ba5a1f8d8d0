#pragma once

// Where the records session survives a restart. The session token is a bearer credential,
// so it is kept in the App's secret store under "pb_auth", never in the preferences file;
// this area sits below the store's layer and reaches it through this small interface.

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace tessarin::records {

inline constexpr char const* sessionKey = "pb_auth";

class SessionStorage {
public:
    virtual ~SessionStorage() = default;
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString text) = 0;
};

// The session kept under "pb_auth" in any store with read(key), write(key, value) and
// remove(key) coroutines, such as the App's secret store.
template <typename Store> std::shared_ptr<SessionStorage> sessionStorageIn(std::shared_ptr<Store> store)
{
    class InStore : public SessionStorage {
    public:
        explicit InStore(std::shared_ptr<Store> store)
            : m_store(std::move(store))
        {
        }
        QCoro::Task<std::optional<QString>> read() override
        {
            co_return co_await m_store->read(QString::fromLatin1(sessionKey));
        }
        QCoro::Task<> write(QString text) override
        {
            // A signed-out session is kept as an empty value, so nothing of the token stays.
            co_await m_store->write(QString::fromLatin1(sessionKey), std::move(text));
        }

    private:
        std::shared_ptr<Store> m_store;
    };
    return std::make_shared<InStore>(std::move(store));
}

} // namespace tessarin::records
