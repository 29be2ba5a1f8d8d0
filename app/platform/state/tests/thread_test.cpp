#include "app/platform/state/state.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

using namespace tessarin::state;

namespace {

class Progress : public Notifier<int> {
public:
    int build() override { return 0; }
    void report(int done) { setState(done); }
};

class Download : public AsyncNotifier<QString> {
public:
    QCoro::Task<QString> build() override { co_return QStringLiteral("none"); }
    void finish(QString name) { setState(AsyncValue<QString>::data(std::move(name))); }
};

inline const NotifierProvider<Progress> progressProvider("progressProvider");
inline const AsyncNotifierProvider<Download> downloadProvider("downloadProvider");

template <typename F> void onWorker(F&& f)
{
    std::thread worker(std::forward<F>(f));
    worker.join();
}

TEST(StateFromWorkerThreads, ChangesReachListenersOnTheContainerThread)
{
    ProviderContainer container;
    QThread* const uiThread = QThread::currentThread();

    std::vector<std::pair<int, QThread*>> progress;
    auto progressSub = container.listen(
        progressProvider, [&](int const*, int const& v) { progress.emplace_back(v, QThread::currentThread()); });
    std::vector<std::pair<QString, QThread*>> downloads;
    auto downloadSub
        = container.listen(downloadProvider, [&](AsyncValue<QString> const*, AsyncValue<QString> const& v) {
              if (v.isData())
                  downloads.emplace_back(*v.valueOrNull(), QThread::currentThread());
          });
    QCoreApplication::processEvents(); // the first build of the download settles

    auto& counter = container.notifier(progressProvider);
    auto& download = container.notifier(downloadProvider);
    downloads.clear();
    onWorker([&] {
        counter.report(40);
        download.finish(QStringLiteral("report.pdf"));
    });
    // Nothing runs on the worker; the changes wait for the container's thread.
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(downloads.empty());
    QCoreApplication::processEvents();

    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].first, 40);
    EXPECT_EQ(progress[0].second, uiThread);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].first, QStringLiteral("report.pdf"));
    EXPECT_EQ(downloads[0].second, uiThread);
    EXPECT_EQ(container.read(progressProvider), 40);
}

TEST(StateFromWorkerThreads, AChangeArrivingAfterDisposalIsDropped)
{
    ProviderContainer container;
    int calls = 0;
    auto sub = container.listen(progressProvider, [&](int const*, int const&) { ++calls; });
    auto& counter = container.notifier(progressProvider);
    onWorker([&] { counter.report(7); });
    // The provider goes before the queued change is delivered.
    sub.close();
    container.disposeUnused();
    ASSERT_FALSE(container.exists(progressProvider));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(container.read(progressProvider), 0);
}

} // namespace
