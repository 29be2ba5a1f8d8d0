#include "app/packages/agent_harness/agent/tool_pairing.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    // A small conversation language: "A id1 id2" an assistant message with calls (names "read"),
    // "A: text" an assistant message with text only, "R id" a tool result, "U text" a user text.
    std::vector<Message> conversation(std::initializer_list<char const*> lines)
    {
        std::vector<Message> messages;
        qint64 time = 1000;
        for (char const* raw : lines) {
            QString const line = QString::fromUtf8(raw);
            QString const rest = line.mid(2);
            QDateTime const at = QDateTime::fromMSecsSinceEpoch(time++);
            if (line.startsWith(u"A:")) {
                AssistantMessage m;
                m.content.push_back(TextContent { line.mid(3) });
                m.timestamp = at;
                messages.push_back(m);
            } else if (line.startsWith(u'A')) {
                AssistantMessage m;
                for (auto const& id : rest.split(u' ', Qt::SkipEmptyParts))
                    m.content.push_back(
                        ToolCall { id, QStringLiteral("read"), std::make_shared<Json const>(Json::object()), {}, {} });
                m.timestamp = at;
                messages.push_back(m);
            } else if (line.startsWith(u'R')) {
                ToolResultMessage r;
                r.toolCallId = rest;
                r.toolName = QStringLiteral("read");
                r.content.push_back(TextContent { QStringLiteral("ok") });
                r.timestamp = at;
                messages.push_back(r);
            } else {
                messages.push_back(UserMessage { rest, at });
            }
        }
        return messages;
    }

    QStringList violationTexts(std::vector<Message> const& messages)
    {
        QStringList out;
        for (auto const& v : validateToolPairing(messages))
            out << v.text();
        return out;
    }

    // A one-line picture of a conversation in the same language (results show their ids).
    QString picture(std::vector<Message> const& messages)
    {
        QStringList out;
        for (auto const& message : messages) {
            if (auto const* a = std::get_if<AssistantMessage>(&message)) {
                QStringList ids;
                for (auto const& block : a->content)
                    if (auto const* call = std::get_if<ToolCall>(&block))
                        ids << call->id;
                out << QStringLiteral("A ") + ids.join(u' ');
            } else if (auto const* r = std::get_if<ToolResultMessage>(&message)) {
                out << (r->isError ? QStringLiteral("R! ") : QStringLiteral("R ")) + r->toolCallId;
            } else {
                auto const& u = std::get<UserMessage>(message);
                out << QStringLiteral("U ") + userMessageText(u.content);
            }
        }
        return out.join(QStringLiteral(" / "));
    }

    TEST(ToolPairing, CanonicalIds)
    {
        EXPECT_EQ(canonicalToolCallId(QStringLiteral("call.1")), QStringLiteral("call_1"));
        EXPECT_EQ(canonicalToolCallId(QStringLiteral("toolu_A-9")), QStringLiteral("toolu_A-9"));
        EXPECT_EQ(canonicalToolCallId(QString(45, u'x')), QString(40, u'x'));
        EXPECT_EQ(canonicalToolCallId(QStringLiteral("é😀")), QStringLiteral("___"));
    }

    TEST(ToolPairing, ViolationsInTheOrderFound)
    {
        struct {
            char const* name;
            std::vector<Message> messages;
            QStringList expected;
        } const cases[] = {
            { "paired", conversation({ "U hi", "A c1 c2", "R c1", "R c2", "A: done" }), {} },
            { "unanswered at the end", conversation({ "U hi", "A c1" }),
                { QStringLiteral(
                    "ToolPairingViolationKind.unansweredCall(c1): no tool_result follows this tool_use before "
                    "the next message") } },
            { "interleaved", conversation({ "A c1", "U wait", "R c1" }),
                { QStringLiteral(
                    "ToolPairingViolationKind.interleavedResult(c1): tool_result appears after other content "
                    "in its message") } },
            { "orphaned and duplicate", conversation({ "A c1", "R c1", "R c1", "R zz" }),
                { QStringLiteral(
                      "ToolPairingViolationKind.duplicateResult(c1): a second tool_result answers the same id"),
                    QStringLiteral(
                        "ToolPairingViolationKind.orphanedResult(zz): its tool_use is not in the immediately "
                        "preceding assistant message") } },
            { "duplicate call ids by canonical form", conversation({ "A call.1", "R call.1", "A call_1", "R call_1" }),
                { QStringLiteral(
                      "ToolPairingViolationKind.duplicateCallId(call_1): tool_use id appears in more than one "
                      "assistant message"),
                    QStringLiteral("ToolPairingViolationKind.duplicateResult(call_1): a second tool_result answers the "
                                   "same id") } },
            { "blank user messages are invisible", conversation({ "A c1", "U   ", "R c1" }), {} },
            { "a second assistant message ends the turn", conversation({ "A c1", "A: more", "R c1" }),
                { QStringLiteral(
                      "ToolPairingViolationKind.unansweredCall(c1): no tool_result follows this tool_use before "
                      "the next message"),
                    QStringLiteral(
                        "ToolPairingViolationKind.orphanedResult(c1): its tool_use is not in the immediately "
                        "preceding assistant message") } },
        };
        for (auto const& c : cases)
            EXPECT_EQ(violationTexts(c.messages), c.expected) << c.name;
    }

    TEST(ToolPairing, RepairOfAPairedConversationChangesNothing)
    {
        auto const messages = conversation({ "U hi", "A c1 c2", "R c1", "R c2", "A: done" });
        auto const rebuilt = repairToolPairing(messages);
        EXPECT_EQ(picture(rebuilt.messages), picture(messages));
        EXPECT_FALSE(rebuilt.report.changedWire());
        EXPECT_EQ(rebuilt.report.text(), QStringLiteral("dropped=[] synthesized=[] renamed=[] noted=[]"));
    }

    TEST(ToolPairing, UnansweredCallsGetAResultRightAfterTheirMessage)
    {
        auto const rebuilt = repairToolPairing(conversation({ "U hi", "A c1 c2", "R c2", "U next" }));
        EXPECT_EQ(picture(rebuilt.messages), QStringLiteral("U hi / A c1 c2 / R! c1 / R c2 / U next"));
        EXPECT_EQ(rebuilt.report.synthesized, QStringList { QStringLiteral("c1") });
        auto const& made = std::get<ToolResultMessage>(rebuilt.messages[2]);
        EXPECT_EQ(made.toolName, QStringLiteral("read"));
        EXPECT_EQ(made.content.size(), 1u);
        EXPECT_EQ(std::get<TextContent>(made.content[0]).text.toString(),
            QStringLiteral(
                "Tool call \"read\" did not produce a result: the run was interrupted before the tool finished. "
                "Re-issue the tool call if it is still needed."));
        EXPECT_TRUE(validateToolPairing(rebuilt.messages).empty());
    }

    TEST(ToolPairing, DuplicateIdsAreRenamedWithTheirResults)
    {
        auto const rebuilt = repairToolPairing(conversation({ "A call.1", "R call.1", "A call_1", "R call_1" }));
        EXPECT_EQ(picture(rebuilt.messages), QStringLiteral("A call.1 / R call.1 / A call_1_2 / R call_1_2"));
        EXPECT_EQ(rebuilt.report.text(),
            QStringLiteral("dropped=[] synthesized=[] renamed=[(from: call_1, to: call_1_2)] noted=[]"));

        auto const taken = repairToolPairing(conversation({ "A c", "A c", "A c_2", "R c_2" }));
        EXPECT_EQ(picture(taken.messages), QStringLiteral("A c / R! c / A c_3 / R! c_3 / A c_2 / R c_2"));

        QString const longId = QString(50, u'x');
        QByteArray const line = ("A " + longId).toUtf8();
        auto const cut = repairToolPairing(conversation({ line.constData(), line.constData() }));
        EXPECT_EQ(cut.report.renamed.at(0).to, QString(36, u'x') + QStringLiteral("_2"));
    }

    TEST(ToolPairing, InterleavedResultsMoveAfterTheirCall)
    {
        auto const rebuilt = repairToolPairing(conversation({ "A c1", "U wait", "R c1" }));
        EXPECT_EQ(picture(rebuilt.messages), QStringLiteral("A c1 / R c1 / U wait"));
        EXPECT_FALSE(rebuilt.report.changedWire());
    }

    TEST(ToolPairing, OrphansAreDroppedWithANote)
    {
        QString const summary = QStringLiteral(
            "The conversation history before this point was compacted into the following summary:\n\n<summary>\nread "
            "toolu_2\n</summary>");
        std::vector<Message> messages { UserMessage { summary, QDateTime::fromMSecsSinceEpoch(1) } };
        auto rest = conversation({ "R toolu_1", "U go on" });
        messages.insert(messages.end(), rest.begin(), rest.end());
        auto const one = repairToolPairing(messages);
        EXPECT_EQ(picture(one.messages).section(QStringLiteral(" / "), 1),
            QStringLiteral(
                "U go on [context note: a tool result for \"read\" (id: toolu_1) was dropped — removed by the "
                "compaction summary cut, kept in summary: no. No reply needed.]"));
        EXPECT_EQ(
            one.report.text(), QStringLiteral("dropped=[toolu_1] synthesized=[] renamed=[] noted=[toolu_1|read|1000]"));
        auto const& noted = std::get<UserMessage>(one.messages.back());
        EXPECT_EQ(std::get<ContentList>(noted.content).size(), 2u);

        // Several orphans, one kept in the summary; no user message after them: the last one before gets the note.
        std::vector<Message> two { UserMessage { summary, QDateTime::fromMSecsSinceEpoch(1) } };
        auto more = conversation({ "R toolu_1", "R toolu_2" });
        two.insert(two.end(), more.begin(), more.end());
        auto const several = repairToolPairing(two);
        ASSERT_EQ(several.messages.size(), 1u);
        EXPECT_TRUE(
            userMessageText(std::get<UserMessage>(several.messages[0]).content)
                .endsWith(QStringLiteral("[context note: 2 tool results were dropped — their originating tool calls "
                                         "are no longer in context. \"read\" (id: toolu_1): removed by the "
                                         "compaction summary cut, kept in summary: no; \"read\" (id: toolu_2): "
                                         "removed by the compaction summary cut, kept in summary: yes. No reply "
                                         "needed.]")));
    }

    TEST(ToolPairing, CutBoundaryLabelsAndTheNoteWithoutUserMessages)
    {
        struct {
            QString boundary;
            char const* label;
        } const cases[] = {
            { QStringLiteral(
                  "The following is a summary of a branch that this conversation came back from:\n\n<summary>\nx"),
                "branch summary" },
            { QStringLiteral("[context trimmed locally: 3 messages]"), "local trim" },
            { QStringLiteral("[12-14:hidden\u00B7 old turns]"), "context marker" },
            { QStringLiteral("[7:ckpt\u00B7]"), "context marker" },
            { QStringLiteral("[7:ckpt. no middle dot]"), "context" },
            { QStringLiteral("x[7:ckpt\u00B7]"), "context" },
        };
        for (auto const& c : cases) {
            std::vector<Message> messages { UserMessage { c.boundary, QDateTime::fromMSecsSinceEpoch(1) } };
            auto rest = conversation({ "R t1" });
            messages.insert(messages.end(), rest.begin(), rest.end());
            auto const rebuilt = repairToolPairing(messages);
            EXPECT_TRUE(
                userMessageText(std::get<UserMessage>(rebuilt.messages.back()).content)
                    .contains(QStringLiteral("removed by the ") + QString::fromUtf8(c.label) + QStringLiteral(" cut")))
                << c.label;
        }

        auto const alone = repairToolPairing(conversation({ "A: hello", "R t1" }));
        ASSERT_EQ(alone.messages.size(), 2u);
        EXPECT_EQ(userMessageText(std::get<UserMessage>(alone.messages[1]).content),
            QStringLiteral(
                "[context note: a tool result for \"read\" (id: t1) was dropped — removed by the context cut, "
                "kept in summary: no. No reply needed.]"));
    }

} // namespace
} // namespace tessarin::agent_harness
