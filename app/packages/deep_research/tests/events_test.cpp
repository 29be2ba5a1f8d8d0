#include "app/packages/deep_research/errors.h"
#include "app/packages/deep_research/events.h"
#include "app/platform/async/wait.h"

#include <gtest/gtest.h>

using namespace tessarin::deep_research;
using tessarin::async::waitForTask;

namespace {

class FailingStore : public DeepResearchArtifactStore {
public:
    QCoro::Task<> write(QString, QString) override
    {
        throw DeepResearchException("disk full");
        co_return;
    }
};

} // namespace

TEST(DeepResearchCancelToken, CallsCallbacksOnceInOrder)
{
    DeepResearchCancelToken token;
    QStringList calls;
    token.onCancel([&] { calls << "first"; });
    token.onCancel([&] { calls << "second"; });
    token.cancel();
    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(calls, (QStringList { "first", "second" }));
}

TEST(ArtifactStores, MemoryStoreReplacesInPlace)
{
    MemoryArtifactStore store;
    waitForTask(store.write("a.md", "1"));
    waitForTask(store.write("b.md", "2"));
    waitForTask(store.write("a.md", "3"));
    ASSERT_EQ(store.files().size(), 2);
    EXPECT_EQ(store.files()[0], (std::pair<QString, QString> { "a.md", "3" }));
    EXPECT_EQ(store.snapshot().value("b.md"), "2");
}

TEST(ArtifactStores, CompositeStoreGoesOnPastAFailingMember)
{
    auto memory = std::make_shared<MemoryArtifactStore>();
    CompositeArtifactStore composite({ std::make_shared<FailingStore>(), memory });
    EXPECT_NO_THROW(waitForTask(composite.write("plan.md", "text")));
    EXPECT_EQ(memory->snapshot().value("plan.md"), "text");
}

TEST(ArtifactStores, WriteArtifactTurnsFailuresIntoOneWarning)
{
    QList<DeepResearchEvent> events;
    EmitFn const emitEvent = [&](DeepResearchEvent e) { events.append(std::move(e)); };
    FailingStore failing;
    waitForTask(writeArtifact(failing, emitEvent, "plan.md", "text"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(std::get<DeepResearchWarning>(events[0]).message, "Could not write artifact plan.md: disk full");

    MemoryArtifactStore memory;
    waitForTask(writeArtifact(memory, emitEvent, "plan.md", "text"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(std::holds_alternative<DeepResearchArtifactWritten>(events[1]));
}

TEST(DeepResearchEventChannel, BuffersUntilListenedToAndDropsAfterClose)
{
    auto channel = std::make_shared<DeepResearchEventChannel>();
    EmitFn const emitEvent = channel->emitter();
    emitEvent(DeepResearchWarning { "early" });
    QStringList seen;
    channel->listen(
        [&](DeepResearchEvent const& e) { seen << QString::fromStdString(eventToJson(e)["type"].get<std::string>()); });
    emitEvent(DeepResearchProgress { "step", 1, 2 });
    channel->close();
    emitEvent(DeepResearchWarning { "late" });
    EXPECT_EQ(seen, (QStringList { "warning", "progress" }));
    channel.reset();
    emitEvent(DeepResearchWarning { "after the channel is gone" });
}
