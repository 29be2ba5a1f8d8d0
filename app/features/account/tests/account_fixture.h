#pragma once
// The account tests run against the fake records backend in process: a container whose
// session lives in memory, a launcher that plays the browser on the fake's OAuth2 page, and
// helpers to sign in and to ask the fake's control paths.

#include "app/features/account/user_auth.h"
#include "app/platform/config/outside_addresses.h"
#include "app/platform/errors/errors.h"
#include "app/shared/records/records_providers.h"
#include "app/shared/records/tests/records_fixtures.h"
#include "app/shared/records/tools/fake-backend/backend/fake_backend.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace tessarin::account::testing {

using records::testing::run;
using values::Json;

// Plays the user's browser: fetches the page (the fake redirects to its relay), optionally
// answering with an error, or reports that nothing could open the page.
class FakeLauncher : public UrlLauncher {
public:
    bool opens = true;
    QString denyWith;
    std::vector<QUrl> opened;

    bool openUrl(QUrl const& url) override
    {
        opened.push_back(url);
        if (!opens)
            return false;
        QUrl page = url;
        if (!denyWith.isEmpty())
            page.setQuery(page.query() + QStringLiteral("&error=") + denyWith);
        if (!browse)
            return true;
        auto* reply = m_browser.get(QNetworkRequest(page));
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        return true;
    }
    // False: the page is "opened" but the user never finishes on it.
    bool browse = true;

private:
    QNetworkAccessManager m_browser;
};

class AccountTest : public ::testing::Test {
protected:
    // Users: u1 (a@b.c, unverified) and u2 (d@e.f), who is the one the OAuth2 provider signs in.
    virtual Json seed() const
    {
        return Json::parse(R"({
          "users": [
            {"id": "u1", "email": "a@b.c", "password": "first-password", "name": "Ana", "verified": false},
            {"id": "u2", "email": "d@e.f", "password": "second-password", "name": "Dee", "verified": true}
          ],
          "collections": {"notifications": []},
          "owners": {"notifications": "user"},
          "oauth2": {"providers": ["google"], "user": "u2"}
        })");
    }

    void SetUp() override
    {
        auto created = fake_backend::FakeBackend::create(seed());
        ASSERT_TRUE(created) << created.error();
        backend = std::move(*created);
        backend->install(server);
        server.start();
        saved = config::outsideAddresses();
        auto addresses = saved;
        addresses.recordsBackendUrl = QUrl(QString::fromStdString(server.origin()));
        config::setOutsideAddresses(addresses);
        container = std::make_unique<state::ProviderContainer>(overrides());
    }

    void TearDown() override
    {
        container.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        config::setOutsideAddresses(saved);
    }

    virtual std::vector<state::Override> overrides()
    {
        return {
            state::overrideWithValue(
                records::recordsSessionStorageProvider, std::shared_ptr<records::SessionStorage>(storage)),
            state::overrideWithValue(urlLauncherProvider, std::shared_ptr<UrlLauncher>(launcher)),
            state::overrideWithValue(oauthTimeLimitProvider, oauthWait),
        };
    }

    std::shared_ptr<records::RecordsClient> client()
    {
        return run(container->readFuture(records::pocketBaseProvider)).value.value();
    }
    std::shared_ptr<AuthRepository> repository()
    {
        client();
        return container->read(authRepositoryProvider);
    }
    UserAuth& userAuth() { return container->notifier(userAuthProvider); }

    // The settled account state after the last operation.
    std::optional<AppUser> settledUser()
    {
        auto outcome = run(container->readFuture(userAuthProvider));
        EXPECT_FALSE(outcome.error) << errors::errorText(outcome.error).toStdString();
        return outcome.value.value_or(std::nullopt);
    }

    void signIn(QString email = QStringLiteral("a@b.c"), QString password = QStringLiteral("first-password"))
    {
        client();
        auto outcome = run(userAuth().signInWithEmailPassword(email, password));
        ASSERT_FALSE(outcome.error) << errors::errorText(outcome.error).toStdString();
    }

    // A control path of the fake, asked directly.
    Json control(std::string method, std::string target)
    {
        test_support::RecordedRequest request;
        request.method = std::move(method);
        request.target = target;
        auto question = target.find('?');
        request.path = target.substr(0, question);
        request.query = question == std::string::npos ? std::string() : target.substr(question + 1);
        return Json::parse(backend->answer(request).body());
    }

    size_t requestsTo(std::string const& path) const
    {
        size_t count = 0;
        for (auto const& r : server.requests())
            count += r.path == path;
        return count;
    }

    // The server goes first, so no request of its threads reaches a backend already gone.
    std::unique_ptr<fake_backend::FakeBackend> backend;
    test_support::TestServer server;
    config::OutsideAddresses saved;
    std::shared_ptr<records::testing::MemoryStorage> storage = std::make_shared<records::testing::MemoryStorage>();
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
    std::chrono::milliseconds oauthWait { 5000 };
    std::unique_ptr<state::ProviderContainer> container;
};

} // namespace tessarin::account::testing
