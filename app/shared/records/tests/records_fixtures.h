#pragma once
// Helpers shared by the records tests: a session storage in memory, token making and running
// a coroutine to its end.

#include "app/shared/records/session_storage.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <optional>
#include <vector>

namespace tessarin::records::testing {

class MemoryStorage : public SessionStorage {
public:
    std::optional<QString> value;
    std::vector<QString> writes;
    bool failWrites = false;

    QCoro::Task<std::optional<QString>> read() override { co_return value; }
    QCoro::Task<> write(QString text) override
    {
        if (failWrites)
            throw std::runtime_error("disk full");
        writes.push_back(text);
        value = text;
        co_return;
    }
};

// A token with the given payload (JSON text) and a fake signature.
inline QString tokenWith(QByteArray const& payload)
{
    auto enc = [](QByteArray const& b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return enc(R"({"alg":"HS256","typ":"JWT"})") + u'.' + enc(payload) + QStringLiteral(".c2ln");
}

inline QString tokenExpiringAt(qint64 epochSeconds)
{
    return tokenWith(QByteArray(R"({"id":"u1","exp":)") + QByteArray::number(epochSeconds) + "}");
}

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    template <typename E> E const* errorAs() const
    {
        static thread_local std::optional<E> kept;
        if (!error)
            return nullptr;
        try {
            std::rethrow_exception(error);
        } catch (E const& e) {
            kept.emplace(e);
            return &*kept;
        } catch (...) {
            return nullptr;
        }
    }
};

template <typename T> Outcome<T> run(QCoro::Task<T> task)
{
    auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<Outcome<T>> {
        Outcome<T> outcome;
        try {
            outcome.value = co_await std::move(inner);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        co_return outcome;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}

struct Done { };

inline Outcome<Done> run(QCoro::Task<void> task)
{
    auto wrapped = [](QCoro::Task<void> inner) -> QCoro::Task<Outcome<Done>> {
        Outcome<Done> outcome;
        try {
            co_await std::move(inner);
            outcome.value = Done {};
        } catch (...) {
            outcome.error = std::current_exception();
        }
        co_return outcome;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}

} // namespace tessarin::records::testing
