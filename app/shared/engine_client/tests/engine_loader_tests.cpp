#include "app/shared/engine_client/engine_bridge.h"
#include "app/shared/engine_client/engine_bridge_api.h"
#include "app/shared/engine_client/engine_errors.h"
#include "app/shared/engine_client/engine_viewer_adapter.h"
#include "app/shared/engine_client/reply_port.h"
#include "app/shared/engine_client/tests/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>

using namespace tessarin::engine_client;
using namespace tessarin::engine_client::testing;
using ::testing::HasSubstr;

namespace {

// The library of this build tree: ctest names the tree; run by hand, the test program
// sits in <tree>/tests.
QString builtLibrary()
{
    QString tree = qEnvironmentVariable("TESSARIN_BINARY_DIR");
    if (tree.isEmpty())
        tree = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    return QDir::cleanPath(tree + QStringLiteral("/lib/") + QString::fromLatin1(kLibFileName));
}

class EngineLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_empty.isValid());
        ASSERT_TRUE(QFile::exists(builtLibrary()))
            << "build the vellomar target first: " << builtLibrary().toStdString();
    }

    // A bridge that sees no library beside its executable, so only VELLOMAR_LIB counts.
    EngineBridgeConfig onlyEnvironment(QString value) const
    {
        return EngineBridgeConfig { EngineLibraryPlaces { std::move(value), m_empty.path() } };
    }

    QTemporaryDir m_empty;
};

}

TEST_F(EngineLoader, LoadsThroughVellomarLibAndRoundTripsTheFingerprint)
{
    EngineBridge bridge(onlyEnvironment(builtLibrary()));
    auto const ready = run(ensureDocxViewerReady(bridge));
    ASSERT_FALSE(ready.error) << "not ready";
    ASSERT_TRUE(bridge.isInitialized());
    EXPECT_EQ(bridge.libraryPath(), QFileInfo(builtLibrary()).absoluteFilePath());

    auto const hash = run(bridge.api().apiContentHash());
    ASSERT_TRUE(hash.value);
    EXPECT_EQ(*hash.value, kApiContentHash);

    // Ready once: a later call completes at once, and a second initialisation is refused.
    EXPECT_FALSE(run(ensureDocxViewerReady(bridge)).error);
    try {
        bridge.init(builtLibrary());
        ADD_FAILURE() << "a second initialisation was accepted";
    } catch (EngineBridgeError const& error) {
        EXPECT_EQ(error.kind(), EngineBridgeError::Kind::AlreadyInitialized);
    }
}

TEST_F(EngineLoader, MissingLibraryGivesTheViewerException)
{
    for (QString const& environment : { QString(), QString(m_empty.path() + "/nothing-here.so"), m_empty.path() }) {
        EngineBridge bridge(onlyEnvironment(environment));
        auto const outcome = run(ensureDocxViewerReady(bridge));
        auto const error = outcome.errorAs<ViewerException>();
        ASSERT_TRUE(error) << environment.toStdString();
        EXPECT_EQ(error->message(),
            "Paginor viewer library not found. Build it with `make` in the source folder, which puts libvellomar.so "
            "in build/lib beside build/bin, or set VELLOMAR_LIB to the path of another copy of libvellomar.so.");
        EXPECT_TRUE(error->toString().startsWith("ViewerException: Paginor viewer library not found."));
        EXPECT_FALSE(bridge.isInitialized());
    }
}

TEST_F(EngineLoader, RetriesAfterAFailureWithoutRestarting)
{
    // The executable's folder is empty at first; the library is placed there afterwards.
    EngineBridge bridge(onlyEnvironment(QString()));
    EXPECT_TRUE(run(ensureDocxViewerReady(bridge)).errorAs<ViewerException>());
    ASSERT_TRUE(QFile::copy(builtLibrary(), m_empty.filePath(QString::fromLatin1(kLibFileName))));
    auto const second = run(ensureDocxViewerReady(bridge));
    EXPECT_FALSE(second.error);
    EXPECT_TRUE(bridge.isInitialized());
}

TEST_F(EngineLoader, ADifferentFingerprintIsRefusedEveryTime)
{
    auto config = onlyEnvironment(builtLibrary());
    config.expectedContentHash = kApiContentHash ^ 0x100;
    EngineBridge bridge(config);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto const error = run(ensureDocxViewerReady(bridge)).errorAs<EngineBridgeError>();
        ASSERT_TRUE(error) << attempt;
        EXPECT_EQ(error->kind(), EngineBridgeError::Kind::FingerprintMismatch);
        auto const hex = [](qint32 value) {
            return QStringLiteral("0x%1").arg(quint32(value), 8, 16, QLatin1Char('0')).toStdString();
        };
        EXPECT_THAT(error->what(), HasSubstr(hex(kApiContentHash)));
        EXPECT_THAT(error->what(), HasSubstr(hex(kApiContentHash ^ 0x100)));
        EXPECT_THAT(error->what(), HasSubstr("different versions of the interface"));
        EXPECT_FALSE(bridge.isInitialized());
    }
    EXPECT_THROW(bridge.api(), EngineBridgeError);
}

TEST_F(EngineLoader, AnUnusableFileGivesTheLoadErrorNotTheViewerException)
{
    QString const notALibrary = m_empty.filePath("fake.so");
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an ELF file");
    file.close();
    EngineBridge bridge(onlyEnvironment(notALibrary));
    auto const error = run(ensureDocxViewerReady(bridge)).errorAs<EngineBridgeError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), EngineBridgeError::Kind::LoadFailed);
    EXPECT_THAT(error->what(), HasSubstr("fake.so"));
}

TEST_F(EngineLoader, ALibraryWithoutTheBridgeExportsIsRefusedNamingTheSymbol)
{
    EngineBridge bridge(onlyEnvironment(QStringLiteral(STUB_ENGINE_LIBRARY)));
    auto const error = run(ensureDocxViewerReady(bridge)).errorAs<EngineBridgeError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), EngineBridgeError::Kind::MissingExport);
    EXPECT_THAT(error->what(), HasSubstr("vellomar_runtime_init"));
    EXPECT_FALSE(bridge.isInitialized());
}

TEST(EngineLibraryProbe, TriesTheTrustedPlacesInOrder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath("bin");
    QDir(root.path()).mkpath("lib");
    QDir(root.path()).mkpath("env");
    auto touch = [&](QString const& relative) {
        QFile file(root.filePath(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    };
    QString const bin = root.filePath("bin");
    QString const env = root.filePath("env/libvellomar.so");
    QString const beside = root.filePath("bin/libvellomar.so");
    QString const lib = root.filePath("lib/libvellomar.so");

    touch("lib/libvellomar.so");
    EXPECT_EQ(probeLib({ QString(), bin }), lib) << "only ../lib";
    touch("bin/libvellomar.so");
    EXPECT_EQ(probeLib({ QString(), bin }), beside) << "the executable's folder before ../lib";
    EXPECT_EQ(probeLib({ root.filePath("env/missing.so"), bin }), beside) << "a missing VELLOMAR_LIB is skipped";
    EXPECT_EQ(probeLib({ root.filePath("env"), bin }), beside) << "a folder is not a library";
    touch("env/libvellomar.so");
    EXPECT_EQ(probeLib({ env, bin }), env) << "VELLOMAR_LIB first";
    EXPECT_EQ(probeLib({ QString(), root.filePath("env") }), env) << "an empty VELLOMAR_LIB is ignored";
    EXPECT_EQ(probeLib({ QString(), root.filePath("nowhere/deeper") }), std::nullopt);
}

TEST(EngineLibraryProbe, NeverLooksInTheWorkingFolder)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QFile planted(work.filePath(QString::fromLatin1(kLibFileName)));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    QString const previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    auto const found = probeLib({ QString(), work.filePath("bin") });
    QDir::setCurrent(previous);
    EXPECT_EQ(found, std::nullopt);
}

class EngineCalls : public EngineLoader {
protected:
    void SetUp() override
    {
        EngineLoader::SetUp();
        m_bridge = std::make_unique<EngineBridge>(onlyEnvironment(builtLibrary()));
        ASSERT_FALSE(run(ensureDocxViewerReady(*m_bridge)).error);
    }
    std::unique_ptr<EngineBridge> m_bridge;
};

TEST_F(EngineCalls, EngineErrorsAndFaultsReachTheCaller)
{
    auto& api = m_bridge->api();
    auto const unknown = run(api.call(9999, {}));
    ASSERT_TRUE(unknown.value);
    try {
        unknown.value->expectText();
        ADD_FAILURE() << "an unknown id gave a value";
    } catch (EngineErrorText const& error) {
        EXPECT_THAT(error.text().toStdString(), HasSubstr("9999"));
    }

    auto const notYet = run(api.call(2, { WireArg(quint64(1)) }));
    ASSERT_TRUE(notYet.value);
    EXPECT_EQ(notYet.value->code, 1);
    EXPECT_EQ(
        WireDecoder(notYet.value->payload).text(), "The engine function edit::close_session is not available yet.");

    // A text where the session id belongs leaves bytes over: the engine calls it a fault.
    auto const malformed = run(api.call(2, { WireArg(QStringLiteral("1234567")) }));
    ASSERT_TRUE(malformed.value);
    EXPECT_THROW(malformed.value->expectNothing(), EngineFaultError);
}

TEST_F(EngineCalls, ManyCallsInFlightEachGetTheirOwnReplyOnTheUiThread)
{
    auto& api = m_bridge->api();
    constexpr int kCalls = 200;
    int done = 0;
    std::vector<QString> texts(kCalls);
    std::vector<bool> onUiThread(kCalls, false);
    auto one = [&](int i) -> QCoro::Task<void> {
        // Unknown ids answer with a text naming the id, which shows whose reply arrived.
        auto const reply = co_await api.call(100000 + i, {});
        onUiThread[i] = QThread::currentThread() == QCoreApplication::instance()->thread();
        texts[i] = WireDecoder(reply.payload).text();
        ++done;
    };
    std::vector<QCoro::Task<void>> calls;
    for (int i = 0; i < kCalls; ++i)
        calls.push_back(one(i));
    auto waitAll = [&]() -> QCoro::Task<void> {
        for (auto& call : calls)
            co_await call;
    };
    ASSERT_FALSE(run(waitAll()).error);
    EXPECT_EQ(done, kCalls);
    for (int i = 0; i < kCalls; ++i) {
        EXPECT_TRUE(onUiThread[i]) << i;
        EXPECT_THAT(texts[i].toStdString(), HasSubstr(std::to_string(100000 + i))) << i;
    }
}

TEST(ReplyPorts, CopyTheMessageAndRefuseGonePorts)
{
    qint64 goneId = 0;
    {
        ReplyPort gone;
        goneId = gone.id();
    }
    uint8_t const message[] = { 0, 42 };
    EXPECT_EQ(postEngineReply(goneId, message, 2), 0);

    ReplyPort port;
    uint8_t buffer[] = { 0, 7 };
    EXPECT_EQ(postEngineReply(port.id(), buffer, 2), 1);
    buffer[1] = 99; // the engine reuses its buffer once the callback returns
    EXPECT_FALSE(port.hasReply()); // delivered through the event loop, not inside the callback
    auto const reply = run(port.reply());
    ASSERT_TRUE(reply.value);
    EXPECT_EQ(*reply.value, QByteArray("\0\x07", 2));

    // Only the first message completes a port.
    EXPECT_EQ(postEngineReply(port.id(), message, 2), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(*run(port.reply()).value, QByteArray("\0\x07", 2));
}
