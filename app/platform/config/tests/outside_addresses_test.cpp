#include "app/platform/config/outside_addresses.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessarin::config;

namespace {

QString writeFile(QTemporaryDir const& dir, QByteArray const& bytes)
{
    QString const path = dir.filePath("addresses.json");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(OutsideAddressesTest, EnvironmentOverridesFileOverridesCompiledIn)
{
    QTemporaryDir dir;
    QString const path = writeFile(
        dir, R"({"records_backend_url":"https://records.example.test","rest_api_url":"https://api.example.test/v2"})");
    QProcessEnvironment env;
    env.insert("TESSARIN_URL_API", "http://127.0.0.1:4567");

    EXPECT_EQ(loadOutsideAddresses({ {}, {} }).addresses, compiledInAddresses());
    auto const fromFile = loadOutsideAddresses({ path, {} });
    EXPECT_EQ(fromFile.addresses.recordsBackendUrl, QUrl("https://records.example.test"));
    EXPECT_EQ(fromFile.addresses.restApiUrl, QUrl("https://api.example.test/v2"));
    EXPECT_TRUE(fromFile.problems.isEmpty());

    auto const both = loadOutsideAddresses({ path, env });
    EXPECT_EQ(both.addresses.recordsBackendUrl, QUrl("https://records.example.test"));
    EXPECT_EQ(both.addresses.restApiUrl, QUrl("http://127.0.0.1:4567"));
}

TEST(OutsideAddressesTest, RefusedValuesAreReportedAndTheEarlierValueStays)
{
    for (char const* bad : { "ftp://host", "not a url", "/relative/path", "https://user:pw@host", "https://host/?q=1",
             "https://host/#f", "" }) {
        QProcessEnvironment env;
        env.insert("TESSARIN_URL_RECORDS", bad);
        auto const loaded = loadOutsideAddresses({ {}, env });
        EXPECT_EQ(loaded.addresses.recordsBackendUrl, compiledInAddresses().recordsBackendUrl) << bad;
        EXPECT_EQ(loaded.problems.size(), 1) << bad;
    }
    QTemporaryDir dir;
    for (QByteArray const& file : { QByteArray("[1]"), QByteArray("{\"rest_api_url\": 5}"), QByteArray("{broken") }) {
        auto const loaded = loadOutsideAddresses({ writeFile(dir, file), {} });
        EXPECT_EQ(loaded.addresses, compiledInAddresses()) << file.constData();
        EXPECT_EQ(loaded.problems.size(), 1) << file.constData();
    }
}

TEST(OutsideAddressesTest, ARefusedAddressIsReportedWithoutItsPassword)
{
    QProcessEnvironment env;
    env.insert("TESSARIN_URL_API", "https://admin:s3cret-token@api.example.test/v1");
    auto const loaded = loadOutsideAddresses({ {}, env });
    ASSERT_EQ(loaded.problems.size(), 1);
    EXPECT_FALSE(loaded.problems.front().contains("s3cret-token")) << loaded.problems.front().toStdString();
    EXPECT_TRUE(loaded.problems.front().contains("api.example.test")) << loaded.problems.front().toStdString();
}

TEST(OutsideAddressesTest, ProcessWideAddressesCanBeInjected)
{
    OutsideAddresses const loopback { QUrl("http://127.0.0.1:1"), QUrl("http://127.0.0.1:2") };
    setOutsideAddresses(loopback);
    EXPECT_EQ(outsideAddresses(), loopback);
}
