#include "app/core/shell/screen_arguments.h"
#include "app/platform/router/location.h"

#include <gtest/gtest.h>

namespace {

using namespace tessarin;
using namespace tessarin::shell;

router::RouteState documentState(QString const& location, QString const& id)
{
    router::RouteState state;
    state.location = *router::Location::parse(location);
    state.pathParameters = { { QStringLiteral("id"), id } };
    return state;
}

TEST(DocsTabsArguments, ReadsEveryQueryValueWithItsDefault)
{
    DocsTabsArguments const plain
        = docsTabsArguments(documentState(QStringLiteral("/docs/abc"), QStringLiteral("abc")));
    EXPECT_EQ(plain.page, 1);
    EXPECT_EQ(plain.tabIndex, 0);
    EXPECT_EQ(plain.kind, DocumentKind::regulation);
    EXPECT_EQ(plain.regulationId, QStringLiteral("abc"));
    EXPECT_TRUE(plain.selections.isEmpty());
    EXPECT_FALSE(plain.focusUid || plain.f || plain.content);

    DocsTabsArguments const full = docsTabsArguments(documentState(
        QStringLiteral("/docs/abc?p=4&tab=2&kind=generic&selections=3,5-7;9&t=u1&focusUid=u2&f=x&content=c"),
        QStringLiteral("abc")));
    EXPECT_EQ(full.page, 4);
    EXPECT_EQ(full.tabIndex, 2);
    EXPECT_EQ(full.kind, DocumentKind::generic);
    EXPECT_EQ(full.regulationId, std::nullopt);
    EXPECT_EQ(full.selections, (QList<int> { 3, 5, 6, 7, 9 }));
    EXPECT_EQ(full.focusUid, QStringLiteral("u1"));
    EXPECT_EQ(full.f, QStringLiteral("x"));
    EXPECT_EQ(full.content, QStringLiteral("c"));
}

TEST(DocsTabsArguments, NotesAreGenericAndBadNumbersFallBack)
{
    auto const note = docsTabsArguments(
        documentState(QStringLiteral("/docs/n?content=note&p=x&tab=&focusUid=u2"), QStringLiteral("n")));
    EXPECT_EQ(note.kind, DocumentKind::generic);
    EXPECT_EQ(note.page, 1);
    EXPECT_EQ(note.tabIndex, 0);
    EXPECT_EQ(note.focusUid, QStringLiteral("u2"));
    // An endless range stops at the selection cap instead of stalling.
    auto const huge
        = docsTabsArguments(documentState(QStringLiteral("/docs/n?selections=1-2000000000"), QStringLiteral("n")));
    EXPECT_EQ(huge.selections.size(), 10000);
}

TEST(AgentPageArguments, SendOnlyForOne)
{
    router::RouteState state;
    state.location = *router::Location::parse(QStringLiteral("/agent?prompt=hi&send=1&pn=7"));
    AgentPageArguments const a = agentPageArguments(state);
    EXPECT_EQ(a.prompt, QStringLiteral("hi"));
    EXPECT_EQ(a.pn, QStringLiteral("7"));
    EXPECT_TRUE(a.send);
    state.location = *router::Location::parse(QStringLiteral("/agent?send=true"));
    EXPECT_FALSE(agentPageArguments(state).send);
    EXPECT_EQ(agentPageArguments(state).regulationId, QString());
}

TEST(OnboardingMode, FromQuery)
{
    struct Case {
        std::optional<QString> value;
        OnboardingMode mode;
    };
    for (Case const& c :
        { Case { std::nullopt, OnboardingMode::firstRun }, Case { QStringLiteral(" Replay "), OnboardingMode::replay },
            Case { QStringLiteral("RESUME"), OnboardingMode::resume },
            Case { QStringLiteral("other"), OnboardingMode::firstRun } })
        EXPECT_EQ(onboardingModeFromQuery(c.value), c.mode) << c.value.value_or("none").toStdString();
}

}
