#include "app/features/models/widgets/model_dialog_state.h"
#include "app/features/models/widgets/tests/dialog_fixture.h"
#include "app/platform/async/wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::models;
using namespace tessarin::models::testing;
using async::waitForTask;

namespace {

QStringList keysOf(std::vector<EntryModel> const& items)
{
    QStringList out;
    for (auto const& item : items)
        out << item.rowKey();
    return out;
}

class DialogState : public ::testing::Test {
protected:
    std::shared_ptr<DialogCalls> calls = std::make_shared<DialogCalls>();
    ModelDialogState state { twoKeys(calls) };
};

TEST_F(DialogState, ListsEveryKeysModelsWithTheChosenOnesAndNoDuplicates)
{
    auto const keys = keysOf(state.allEntryModels());
    // The catalog's models, then the built-in list, then the chosen model the catalog lacks.
    EXPECT_EQ(keys.mid(0, 3), QStringList({ "k1|gpt-free:free", "k1|gpt-5", "k1|gpt-5-mini" }));
    EXPECT_TRUE(keys.contains("k1|gpt-retired"));
    EXPECT_EQ(keys.count("k2|openai/gpt-5"), 1);
    EXPECT_TRUE(keys.contains("k1|gpt-5") && keys.contains("k2|openai/gpt-5"));

    EntryModel retired { state.inputs().entries[0], ModelOption::plain("gpt-retired") };
    EXPECT_TRUE(state.isSelected(retired));
    // The same model under the key that is not in use is not marked.
    EntryModel other { state.inputs().entries[1], ModelOption::plain("openai/gpt-5") };
    EXPECT_FALSE(state.isSelected(other));

    auto const rows = state.rows();
    ASSERT_TRUE(rows[0].section);
    EXPECT_EQ(rows[0].section->id, "k1");
    EXPECT_EQ(rows[0].count, state.modelCountOf("k1"));
}

TEST_F(DialogState, HeaderRailAndStatusTexts)
{
    int const all = int(state.allEntryModels().size());
    EXPECT_EQ(state.headerSubtitle(), QStringLiteral("%1 models · 2 keys · live catalog").arg(all));
    EXPECT_EQ(state.allProvidersSubtitle(), "2 keys");
    EXPECT_EQ(state.railSubtitle(state.inputs().entries[1]), "Home · Sub");
    EXPECT_EQ(state.footerTitle(), "gpt-retired");
    EXPECT_EQ(state.footerSubtitle(), "OpenAI · Work");

    state.setQuery("mini");
    // The counts ignore search and filter.
    EXPECT_EQ(state.headerSubtitle(), QStringLiteral("%1 models · 2 keys · live catalog").arg(all));

    state.selectProvider(QStringLiteral("k2"));
    EXPECT_EQ(state.scopeStatusWord(), "Needs attention");
    EXPECT_EQ(state.headerSubtitle(),
        QStringLiteral("OpenRouter · Home · %1 models · live catalog").arg(state.modelCountOf("k2")));
    ASSERT_EQ(state.errorPairs().size(), 1u);
    EXPECT_EQ(state.errorLine(state.errorPairs()[0].first, state.errorPairs()[0].second),
        "OpenRouter · Showing cached list. · Invalid API key (401)");
    EXPECT_EQ(calls->refreshes, QStringList({ "k2 stale" }));

    auto one = twoKeys(calls);
    one.entries.resize(1);
    one.catalogStates.clear();
    ModelDialogState single(one);
    EXPECT_EQ(single.allProvidersSubtitle(), "1 key");
    EXPECT_TRUE(single.headerSubtitle().endsWith("preset list"));
    EXPECT_EQ(single.scopeStatusWord(), "Preset list");
}

TEST_F(DialogState, SearchAndFilters)
{
    state.setQuery("  OPENROUTER ");
    for (auto const& item : state.visibleModels())
        EXPECT_EQ(item.entry.id, "k2");
    state.setQuery("gpt-5");
    EXPECT_TRUE(keysOf(state.visibleModels()).contains("k2|openai/gpt-5"));

    state.clearSearch();
    state.setFilter(ModelFilter::free);
    for (auto const& item : state.visibleModels())
        EXPECT_TRUE(item.model.isFree) << item.rowKey().toStdString();
    state.setFilter(ModelFilter::paid);
    EXPECT_TRUE(state.showPaidChip());
    for (auto const& item : state.visibleModels())
        EXPECT_TRUE(ModelDialogState::isPaid(item.model));

    // A key without paid models hides the chip but keeps the filter: nothing matches.
    auto inputs = twoKeys(calls);
    inputs.entries.push_back(entry("k3", "ollama", "Local", "http://localhost:11434/v1"));
    state.setInputs(inputs);
    state.selectProvider(QStringLiteral("k3"));
    EXPECT_FALSE(state.showPaidChip());
    EXPECT_EQ(state.filter(), ModelFilter::paid);
    EXPECT_EQ(state.emptyState(), EmptyStateCase::noMatch);
    state.clearSearchAndFilters();
    EXPECT_FALSE(state.emptyState());

    QSignalSpy changes(&state, &ModelDialogState::changed);
    state.setFilter(ModelFilter::all);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(DialogState, KeyboardHighlightStaysWithinTheVisibleModels)
{
    QSignalSpy toTop(&state, &ModelDialogState::scrolledToTop);
    auto const visible = keysOf(state.visibleModels());
    state.moveHighlight(-1);
    EXPECT_EQ(state.highlightedKey(), visible.last());
    state.moveHighlight(1);
    EXPECT_EQ(state.highlightedKey(), visible.last());
    ASSERT_TRUE(state.focusList());
    EXPECT_EQ(state.highlightedKey(), visible.first());
    state.moveHighlight(-1);
    EXPECT_EQ(state.highlightedKey(), visible.first());
    state.moveHighlight(1);
    EXPECT_EQ(state.highlightedKey(), visible.at(1));

    state.setQuery("gpt");
    EXPECT_FALSE(state.highlightedKey());
    state.moveHighlight(1);
    state.setFilter(ModelFilter::free);
    EXPECT_FALSE(state.highlightedKey());
    state.moveHighlight(1);
    state.selectProvider(QStringLiteral("k2"));
    EXPECT_FALSE(state.highlightedKey());
    EXPECT_EQ(toTop.count(), 3);

    // Within a scope, Down and Enter stay with that key.
    state.clearSearchAndFilters();
    ASSERT_TRUE(state.focusList());
    EXPECT_TRUE(state.highlightedKey()->startsWith("k2|"));
    waitForTask(state.selectHighlighted());
    EXPECT_EQ(calls->selects, QStringList({ "k2|openai/gpt-5" }));
}

TEST_F(DialogState, SubmittingTheSearchSelectsTheFirstVisibleModel)
{
    QSignalSpy finished(&state, &ModelDialogState::finished);
    state.setQuery("   ");
    waitForTask(state.selectFirstVisible());
    EXPECT_TRUE(calls->selects.isEmpty());

    state.selectProvider(QStringLiteral("k2"));
    state.setQuery("gpt");
    waitForTask(state.selectFirstVisible());
    EXPECT_EQ(calls->selects, QStringList({ "k2|openai/gpt-5" }));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(state.pendingKey());
}

TEST_F(DialogState, FailuresStayInTheDialogAndOneSelectionRunsAtATime)
{
    calls->failWith = QStringLiteral("disk full");
    QSignalSpy finished(&state, &ModelDialogState::finished);
    auto const first = state.visibleModels().at(0);
    auto const second = state.visibleModels().at(1);
    auto running = state.select(first);
    // onSelect completes at once here, so the pending marker is gone already; a real
    // selection keeps it while it awaits, which the widget test covers.
    waitForTask(std::move(running));
    ASSERT_TRUE(state.error());
    EXPECT_EQ(*state.error(), "Could not switch model: disk full");
    EXPECT_EQ(finished.count(), 0);

    state.toggleCustom();
    EXPECT_TRUE(state.customOpen());
    EXPECT_FALSE(state.error());
    EXPECT_EQ(state.customEntryId(), "k1");
    waitForTask(state.useCustom("   "));
    EXPECT_EQ(calls->selects.size(), 1);
    waitForTask(state.useCustom(" my-model "));
    EXPECT_EQ(calls->selects.last(), "k1|my-model");
    EXPECT_EQ(*state.error(), "Could not use that model: disk full");
    EXPECT_TRUE(state.customOpen());
    state.closeCustom();
    EXPECT_FALSE(state.error());

    calls->failWith.reset();
    waitForTask(state.select(second));
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(DialogState, APendingSelectionIgnoresOtherTaps)
{
    async::SharedPromise<void> gate;
    auto inputs = twoKeys(calls);
    inputs.onSelect = [calls = calls, gate](ByokKeyEntry e, QString model) -> QCoro::Task<> {
        calls->selects << e.id + '|' + model;
        co_await gate.future();
    };
    ModelDialogState slow(inputs);
    auto const items = slow.visibleModels();
    auto first = slow.select(items.at(0));
    EXPECT_EQ(slow.pendingKey(), items.at(0).rowKey());
    waitForTask(slow.select(items.at(1)));
    waitForTask(slow.useCustom("x"));
    EXPECT_EQ(calls->selects.size(), 1);
    gate.setValue();
    waitForTask(std::move(first));
    EXPECT_FALSE(slow.pendingKey());
}

TEST_F(DialogState, NewInputsKeepTheQueryAndDropAVanishedScope)
{
    state.selectProvider(QStringLiteral("k2"));
    state.setQuery("gpt");
    auto inputs = twoKeys(calls);
    inputs.entries.pop_back();
    state.setInputs(inputs);
    EXPECT_FALSE(state.scopeEntryId());
    EXPECT_EQ(state.query(), "gpt");
}

TEST(DialogStateEmpty, WithoutKeysOrWhileLoading)
{
    ModelDialogInputs none;
    ModelDialogState empty(none);
    EXPECT_EQ(empty.emptyState(), EmptyStateCase::noKeys);
    EXPECT_EQ(empty.headerSubtitle(), "0 models · preset list");
    EXPECT_FALSE(empty.headerEntry());
    EXPECT_FALSE(empty.customEntryId());
    EXPECT_EQ(ModelDialogState::emptyStateTexts(EmptyStateCase::noKeys).title, "No provider keys");
    EXPECT_EQ(ModelDialogState::emptyStateTexts(EmptyStateCase::loading).message,
        QString::fromUtf8("Fetching the live list for this provider."));
    empty.refreshCurrent(); // nothing to refresh, and no callback to call
}

} // namespace
