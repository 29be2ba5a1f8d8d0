#include "app/platform/values/url_redaction.h"

#include <gtest/gtest.h>

using namespace tessarin::values;

TEST(UrlRedactionTest, CredentialsNeverShow)
{
    struct Case {
        char const* url;
        UrlQuery query;
        char const* shown;
    };
    Case const cases[] = {
        { "https://user:secret@api.example.com:8443/v1/chat?api_key=K#frag", UrlQuery::Dropped,
            "https://api.example.com:8443/v1/chat" },
        { "https://user:secret@api.example.com/v1/chat?api_key=K&Access-Token=T&model=m&sig=S", UrlQuery::SecretsMasked,
            "https://api.example.com/v1/chat?api_key=**redacted**&Access-Token=**redacted**&model=m&sig=**redacted**" },
        { "https://api.example.com/v1?key=1&key=2&region=eu", UrlQuery::SecretsMasked,
            "https://api.example.com/v1?key=**redacted**&region=eu" },
        { "https://api.example.com/v1", UrlQuery::SecretsMasked, "https://api.example.com/v1" },
        { "https://admin:pw@api.example.com/v1", UrlQuery::SecretsMasked, "https://api.example.com/v1" },
        { "http://localhost:11434", UrlQuery::Dropped, "http://localhost:11434" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(redactUrl(QUrl(QString::fromUtf8(c.url)), c.query), QString::fromUtf8(c.shown)) << c.url;
}

TEST(UrlRedactionTest, SecretParameterNamesAreFoldedBeforeTheyAreCompared)
{
    struct Case {
        char const* name;
        bool secret;
    };
    Case const cases[] = { { "key", true }, { "API_KEY", true }, { "Access-Token", true }, { "client_secret", true },
        { "SIG", true }, { "pass word", true }, { "x-api-key", false }, { "model", false }, { "keys", false } };
    for (auto const& c : cases)
        EXPECT_EQ(isSecretUrlParameter(QString::fromUtf8(c.name)), c.secret) << c.name;
}
