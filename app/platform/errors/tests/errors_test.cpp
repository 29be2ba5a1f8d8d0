#include "app/platform/errors/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace tessarin::errors;

namespace {

struct DisplayCase {
    char const* name;
    std::function<void()> raise;
    QString expected;
};

} // namespace

TEST(ErrorsTest, DisplayFormsOfEveryKindThroughErrorText)
{
    std::vector<DisplayCase> const cases = {
        { "argument", [] { throw ArgumentError("path must not be empty"); },
            "Invalid argument(s): path must not be empty" },
        { "state", [] { throw StateError("No user is currently signed in."); },
            "Bad state: No user is currently signed in." },
        { "exception", [] { throw AppException("Failed to download file"); }, "Exception: Failed to download file" },
        { "timeout", [] { throw TimeoutError("no events for 300s"); }, "TimeoutException: no events for 300s" },
        { "timeout without message", [] { throw TimeoutError(""); }, "TimeoutException" },
        { "http message wins", [] { throw HttpClientError("Connection refused"); }, "Connection refused" },
        { "http status and body", [] { throw HttpClientError("", 404, "  not here \n"); },
            "HTTP status 404: not here" },
        { "http status only", [] { throw HttpClientError("", 500); }, "HTTP status 500" },
        { "std exception", [] { throw std::runtime_error("disk full \xc3\xa9"); },
            QString::fromUtf8("disk full \xc3\xa9") },
        { "foreign value", [] { throw 42; }, "Unknown error" },
    };
    for (auto const& c : cases) {
        std::exception_ptr caught;
        try {
            c.raise();
        } catch (...) {
            caught = std::current_exception();
        }
        EXPECT_EQ(errorText(caught), c.expected) << c.name;
    }
}

TEST(ErrorsTest, WhatCarriesTheDisplayFormAsUtf8)
{
    StateError const error(QString::fromUtf8("caf\xc3\xa9 closed"));
    EXPECT_STREQ(error.what(), "Bad state: caf\xc3\xa9 closed");
    std::exception const& base = error;
    EXPECT_EQ(errorText(base), QString::fromUtf8("Bad state: caf\xc3\xa9 closed"));
}

TEST(ErrorsTest, HttpClientErrorKeepsStatusBodyAndUrlAndBoundsItsText)
{
    QByteArray const body(5000, 'x');
    HttpClientError const error("", 502, body, "https://api.example.test/v1");
    EXPECT_EQ(error.status(), 502);
    EXPECT_EQ(error.body().size(), 5000);
    EXPECT_EQ(error.url(), "https://api.example.test/v1");
    QString const text = error.displayText();
    EXPECT_TRUE(text.startsWith("HTTP status 502: xxx"));
    EXPECT_EQ(text.size(), QString("HTTP status 502: ").size() + HttpClientError::displayBodyLimit + 1);
    EXPECT_FALSE(HttpClientError("offline").status().has_value());
}

TEST(ErrorsTest, WithoutExceptionPrefixRemovesOnlyTheFirstOccurrence)
{
    EXPECT_EQ(withoutExceptionPrefix("Exception: Topic not found"), "Topic not found");
    EXPECT_EQ(withoutExceptionPrefix("An unexpected error occurred: Exception: Exception: x"),
        "An unexpected error occurred: Exception: x");
    EXPECT_EQ(withoutExceptionPrefix("Bad state: closed"), "Bad state: closed");
}
