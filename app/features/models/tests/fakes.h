#pragma once

// Test stand-ins: a secret store in memory that can be told to fail, and a catalog HTTP client
// whose answers the test gives by hand, one request at a time.

#include "app/core/storage/secrets/secret_store.h"
#include "app/features/models/catalog_http.h"
#include "app/platform/async/shared_future.h"
#include "app/platform/errors/errors.h"

#include <QMap>
#include <QTimer>

#include <deque>

namespace tessarin::models::testing {

// Completes on a later turn of the event loop, as real storage does.
inline QCoro::Task<> nextTurn()
{
    async::SharedPromise<void> turn;
    QTimer::singleShot(0, [turn]() mutable { turn.setValue(); });
    co_await turn.future();
}

class MemorySecretStore : public storage::SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await nextTurn();
        ++reads;
        if (failReads)
            throw errors::AppException(QStringLiteral("keyring locked"));
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await nextTurn();
        if (failWrites)
            throw errors::AppException(QStringLiteral("disk full"));
        values.insert(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await nextTurn();
        if (failDeletes)
            throw errors::AppException(QStringLiteral("keyring locked"));
        values.remove(key);
    }

    QMap<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
    bool failDeletes = false;
    int reads = 0;
};

class ManualCatalogHttp : public CatalogHttpClient {
public:
    struct Request {
        QUrl url;
        CatalogHeaders headers;
        async::SharedPromise<CatalogHttpResponse> answer;
    };

    QCoro::Task<CatalogHttpResponse> get(QUrl url, CatalogHeaders headers) override
    {
        auto request = std::make_shared<Request>(Request { std::move(url), std::move(headers), {} });
        requests.push_back(request);
        auto future = request->answer.future();
        co_return co_await future;
    }

    void answer(std::size_t index, int status, QByteArray body)
    {
        requests.at(index)->answer.setValue(CatalogHttpResponse { status, std::move(body) });
    }
    void fail(std::size_t index, CatalogHttpFailure failure)
    {
        requests.at(index)->answer.setException(std::make_exception_ptr(failure));
    }

    std::vector<std::shared_ptr<Request>> requests;
};

} // namespace tessarin::models::testing
