#include "app/packages/agent_harness/hashline/apply.h"
#include "app/packages/agent_harness/hashline/input.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    // The edits as text forms joined by " ", the warnings after " | ", or "error: " and the message.
    QString parsed(QString const& body)
    {
        auto result = parseHashlinePatch(body);
        if (!result)
            return QStringLiteral("error: ") + result.error().message;
        QStringList edits;
        for (auto const& e : result->edits)
            edits << e.describe();
        QString out = edits.join(u' ');
        if (!result->warnings.isEmpty())
            out += QStringLiteral(" | ") + result->warnings.join(u';');
        return out;
    }

    QString const autoPrefix
        = QStringLiteral("Auto-prefixed bare body row(s) with `+`. Body rows must be `+TEXT` literal lines.");

    TEST(HashlineHunkHeaders, AcceptedSpellingsAndRefusedForms)
    {
        struct {
            char const* line;
            std::optional<std::pair<qint64, qint64>> range; // none: no hunk header
        } const cases[] = {
            { "SWAP 5.=7:", std::pair { 5, 7 } },
            { "SWAP 5..7:", std::pair { 5, 7 } },
            { "SWAP 5-7:", std::pair { 5, 7 } },
            { "SWAP 5\u20267:", std::pair { 5, 7 } },
            { "SWAP 5,7:", std::pair { 5, 7 } },
            { "SWAP 5 7:", std::pair { 5, 7 } },
            { "SWAP 5 - 7:", std::pair { 5, 7 } },
            { "SWAP 3.=4", std::pair { 3, 4 } },
            { "  SWAP 3 .:  ", std::pair { 3, 3 } },
            { "SWAP 3 =:", std::pair { 3, 3 } },
            { "DEL 3", std::pair { 3, 3 } },
            { "DEL 3.", std::pair { 3, 3 } },
            { "DEL 3:", std::nullopt },
            { "DEL5", std::nullopt },
            { "DEL 0", std::nullopt },
            { "DEL 03", std::nullopt },
            { "SWAP 5.=7: x", std::nullopt },
            { "INS.PRE 3:", std::pair { 3, 3 } },
            { "INS.POST 3", std::pair { 3, 3 } },
            { "INS. HEAD:", std::pair { 0, 0 } },
            { "INS.TAIL", std::pair { 0, 0 } },
            { "INS .PRE 3:", std::nullopt },
            { "INS.PRE3:", std::nullopt },
            { "SWAP.BLK 3:", std::pair { 0, 0 } },
            { "MV other.txt", std::pair { 0, 0 } },
            { "REM", std::pair { 0, 0 } },
            { "REM x", std::nullopt },
        };
        for (auto const& c : cases) {
            auto target = tryParseHunkHeader(QString::fromUtf8(c.line));
            ASSERT_EQ(target.has_value(), c.range.has_value()) << c.line;
            if (target) {
                EXPECT_EQ(std::pair(target->start, target->end), *c.range) << c.line;
            }
        }
        EXPECT_EQ(tryParseHunkHeader(QStringLiteral("INS.HEAD:"))->kind, HashlineTargetKind::bof);
        EXPECT_EQ(tryParseHunkHeader(QStringLiteral("SWAP.BLK 3:"))->kind, HashlineTargetKind::block);
        EXPECT_EQ(
            splitHashlineLines(QStringLiteral("a\r\nb\n")), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
        EXPECT_EQ(splitHashlineLines(QString()), QStringList { QString() });
    }

    TEST(HashlineParser, BodiesAndTheirMessages)
    {
        struct {
            char const* body;
            QString expected;
        } const cases[] = {
            { "SWAP 2.=2:\n+a\n\n+b",
                QStringLiteral("insert(before(2), \"a\", repl=true) insert(before(2), \"\", repl=true) "
                               "insert(before(2), \"b\", repl=true) delete(2) | ")
                    + autoPrefix },
            { "SWAP 2.=2:\n+a\n+b\n",
                QStringLiteral("insert(before(2), \"a\", repl=true) insert(before(2), \"b\", repl=true) delete(2)") },
            { "SWAP 4.=6:", QStringLiteral("delete(4) delete(5) delete(6)") },
            { "DEL 3\n+x",
                QStringLiteral("error: `DEL N.=M` does not take body rows. Remove the body, or use `SWAP N.=M:`.") },
            { "DEL 3:",
                QStringLiteral("error: line 1: `DEL N.=M` has no colon and no body. Remove the colon and body rows.") },
            { "INS.POST 1:\n- item",
                QStringLiteral("error: `-` rows are not valid; the range already names the lines being "
                               "changed. For Markdown bullets or other literal `-` lines, prefix the "
                               "literal row with `+`: `+- item`.") },
            { "INS.POST 1:\n+- item", QStringLiteral("insert(after(1), \"- item\", repl=false)") },
            { "SWAP 12.=13:\n12:foo\n13:bar",
                QStringLiteral("insert(before(12), \"foo\", repl=true) insert(before(12), \"bar\", "
                               "repl=true) delete(12) delete(13) | ")
                    + autoPrefix },
            { "SWAP 1.=2:\n1: 2\n2: 3",
                QStringLiteral("insert(before(1), \"1: 2\", repl=true) insert(before(1), \"2: 3\", "
                               "repl=true) delete(1) delete(2) | ")
                    + autoPrefix },
            { "SWAP 1.=2:\n1:foo\nbar",
                QStringLiteral("insert(before(1), \"1:foo\", repl=true) insert(before(1), \"bar\", "
                               "repl=true) delete(1) delete(2) | ")
                    + autoPrefix },
            { "# fix\nSWAP 1.=1:\n+x", QStringLiteral("insert(before(1), \"x\", repl=true) delete(1)") },
            { "# fix\n\nSWAP 1.=1:\n+x",
                QStringLiteral("error: line 1: payload line has no preceding hunk header. Use `SWAP "
                               "N.=M:`, `DEL N.=M`, or `INS.PRE|POST|HEAD|TAIL:` above the body. Got "
                               "\"# fix\".") },
            { "+x", QStringLiteral("error: line 1: payload line has no preceding hunk header. Got \"+x\".") },
            { "DEL 2.=4\nSWAP 3.=3:\n+x",
                QStringLiteral("error: line 2: anchor line 3 is already targeted by another hunk on "
                               "line 1. Issue ONE hunk per range; payload is only the final desired "
                               "content, never a before/after pair.") },
            { "INS.POST 5:\n+a\nINS.POST 5:\n+b",
                QStringLiteral("insert(after(5), \"a\", repl=false) insert(after(5), \"b\", repl=false)") },
            { "SWAP 1.=1:\n42",
                QStringLiteral("error: line 2: hunk headers need a verb. Use `SWAP 42.=42:` to replace, or "
                               "`DEL 42` to delete.") },
            { "SWAP 1.=1:\n+42", QStringLiteral("insert(before(1), \"42\", repl=true) delete(1)") },
            { "SWAP 1.=1:\n3-5",
                QStringLiteral("error: line 2: bare range hunk header \"3-5\" is not valid. Hunk headers need "
                               "a verb: write `SWAP 3.=5:` or `DEL 3.=5`.") },
            { "SWAP 1.=1:\n@@ -1,2 +1,3 @@",
                QStringLiteral("error: line 2: unified-diff hunk header (`@@ -N,M +N,M @@`) is "
                               "not valid in hashline. Use `SWAP N.=M:`, `DEL N.=M`, or "
                               "`INS.PRE|POST|HEAD|TAIL:` ops.") },
            { "*** Update File: a/very/long/path/that/goes/on/and/on/forever.txt",
                QStringLiteral("error: line 1: apply_patch sentinel \"*** Update File: "
                               "a/very/long/path/that/goes/on/a…\" is not valid in "
                               "hashline. File sections start with `[path#HASH]` (no `Update File:` / `Add File:` "
                               "keyword). Use `SWAP "
                               "N.=M:`, `DEL N.=M`, or `INS.PRE|POST|HEAD|TAIL:` ops.") },
            { "SWAP.BLK 3:",
                QStringLiteral("error: `SWAP.BLK`/`DEL.BLK`/`INS.BLK.POST` are not available here (no block "
                               "resolver configured). Use a concrete line range.") },
            { "MV b.txt",
                QStringLiteral("error: `MV` (move/rename) is not supported by this hashline port; use line ops "
                               "(`SWAP`/`DEL`/`INS`) or the bash tool.") },
            { "SWAP 5.=3:", QStringLiteral("error: line 1: range 5.=3 ends before it starts.") },
            { "INS.HEAD:\n", QStringLiteral("error: `INS` needs at least one `+TEXT` body row.") },
            { "INS.TAIL:\n+a\n*** Abort\nnonsense", QStringLiteral("insert(eof, \"a\", repl=false)") },
        };
        for (auto const& c : cases)
            EXPECT_EQ(parsed(QString::fromUtf8(c.body)), c.expected) << c.body;
    }

    QString sections(QString const& patch, std::optional<QString> fallback = std::nullopt)
    {
        auto result = HashlinePatch::parse(patch, fallback);
        if (!result)
            return QStringLiteral("error: ") + result.error().text();
        QStringList out;
        for (auto const& s : result->sections)
            out << s.path() + QLatin1Char('#') + s.tag().value_or(QStringLiteral("-")) + QLatin1Char('=') + s.body();
        return out.join(QStringLiteral(" || "));
    }

    TEST(HashlinePatchInput, SectionsHeadersAndEnvelope)
    {
        struct {
            QString patch;
            QString expected;
        } const cases[] = {
            { QString(QChar(0xFEFF))
                    + QStringLiteral("\n \n*** Begin Patch\n[a.txt#1a2b]\nDEL 1\n*** End Patch\nchatter"),
                QStringLiteral("a.txt#1A2B=DEL 1") },
            { QStringLiteral("[a.txt#1A2B3]\nDEL 1"),
                QStringLiteral("error: HashlineFormatException: Input header must be [PATH] "
                               "or [PATH#TAG] with a 4-hex content-hash tag; got "
                               "\"[a.txt#1A2B3]\".") },
            { QStringLiteral("[a#b.txt]\nDEL 1"),
                QStringLiteral("error: HashlineFormatException: Input header must be [PATH] or "
                               "[PATH#TAG] with a 4-hex content-hash tag; got \"[a#b.txt]\".") },
            { QStringLiteral("[ a.txt #1A2B ]\nDEL 1"), QStringLiteral("a.txt#1A2B=DEL 1") },
            { QStringLiteral("[*** Update File: src/x.txt#1A2B]\nDEL 1"), QStringLiteral("src/x.txt#1A2B=DEL 1") },
            { QStringLiteral("[\"q.txt\"]\nDEL 1"), QStringLiteral("q.txt#-=DEL 1") },
            { QStringLiteral("[]\nDEL 1"),
                QStringLiteral("error: HashlineFormatException: Input header must be [PATH] or "
                               "[PATH#TAG] with a 4-hex content-hash tag; got \"[]\".") },
            { QStringLiteral("[ ]\nDEL 1"),
                QStringLiteral("error: HashlineFormatException: Input header \"[]\" is empty; provide a file path.") },
            { QStringLiteral("[a.txt#1A2B]\nDEL 1\n[b.txt]\nDEL 2\n[a.txt]\nDEL 3"),
                QStringLiteral("a.txt#1A2B=DEL 1\nDEL 3 || b.txt#-=DEL 2") },
            { QStringLiteral("[a.txt]\nDEL 1\n[a.txt#00FF]\nDEL 3"), QStringLiteral("a.txt#00FF=DEL 1\nDEL 3") },
            { QStringLiteral("[a.txt#1A2B]\nDEL 1\n[a.txt#2B3C]\nDEL 3"),
                QStringLiteral(
                    "error: HashlineFormatException: Conflicting hashline snapshot tags for a.txt: #1A2B and #2B3C. "
                    "Re-read the file and retry with one current header.") },
            { QStringLiteral("[a.txt#1A2B]\n\n  \n"), QString() },
            { QStringLiteral("@@ -1,2 +1,3 @@\n-x"),
                QStringLiteral("error: HashlineFormatException: unified-diff hunk header "
                               "(`@@ -N,M +N,M @@`) is not valid in hashline. File "
                               "sections start with `[path#HASH]`; use `SWAP`, `DEL`, or "
                               "`INS` ops.") },
            { QString(130, u'x'),
                QStringLiteral("error: HashlineFormatException: input must begin with \"[PATH#HASH]\" on the "
                               "first non-blank line for anchored edits; got: \"")
                    + QString(120, u'x') + QStringLiteral("\". Example: \"[src/foo.ts#1A2B]\" then edit ops.") },
        };
        for (auto const& c : cases)
            EXPECT_EQ(sections(c.patch), c.expected) << c.patch.toStdString();

        EXPECT_EQ(sections(QStringLiteral("SWAP 2.=2:\n+x"), QStringLiteral(" f.txt ")),
            QStringLiteral("f.txt#-=SWAP 2.=2:\n+x"));
        EXPECT_TRUE(sections(QStringLiteral("just text"), QStringLiteral("f.txt"))
                        .startsWith(QStringLiteral("error: HashlineFormatException: input must begin")));
    }

    TEST(HashlinePatchInput, ParsePatchEntry)
    {
        EXPECT_EQ(parsePatch(std::nullopt, std::nullopt).error, QStringLiteral("no patch argument"));
        EXPECT_EQ(parsePatch(QStringLiteral("  \n"), std::nullopt).error, QStringLiteral("no patch argument"));
        EXPECT_EQ(parsePatch(QStringLiteral("[a.txt#1A2B]\n"), std::nullopt).error,
            QStringLiteral("no [path#TAG] section header found"));
        EXPECT_EQ(parsePatch(QStringLiteral("[a#b]\n"), std::nullopt).error,
            QStringLiteral("Input header must be [PATH] or [PATH#TAG] with a 4-hex content-hash tag; got \"[a#b]\"."));
        auto ok = parsePatch(QStringLiteral("[a.txt#1A2B]\nSWAP 1.=1:\n+x\nDEL 1"), std::nullopt);
        ASSERT_TRUE(ok.patch);
        auto const& section = ok.patch->sections.at(0);
        EXPECT_FALSE(section.parse()) << "body errors surface on first use";
        EXPECT_EQ(section.parse().error().text().left(33), QStringLiteral("HashlineFormatException: line 3: "));
    }

    QString applied(char const* text, char const* body)
    {
        auto edits = parseHashlinePatch(QString::fromUtf8(body));
        if (!edits)
            return QStringLiteral("parse error: ") + edits.error().message;
        auto result = applyHashlineEdits(QString::fromUtf8(text), edits->edits);
        if (!result)
            return QStringLiteral("error: ") + result.error().message;
        return result->text + QStringLiteral(" @")
            + (result->firstChangedLine ? QString::number(*result->firstChangedLine) : QStringLiteral("-"));
    }

    TEST(HashlineApply, OrderPhantomLineAndBounds)
    {
        struct {
            char const* text;
            char const* body;
            char const* expected;
        } const cases[] = {
            { "a\nb\nc\n", "DEL 4", "a\nb\nc\n @-" },
            { "a\nb\nc\n", "DEL 5", "error: Line 5 does not exist (file has 4 lines)" },
            { "a\nb\nc\n", "INS.TAIL:\n+d", "a\nb\nc\nd\n @4" },
            { "a\nb\nc", "INS.TAIL:\n+d", "a\nb\nc\nd @4" },
            { "", "INS.HEAD:\n+x\n+y", "x\ny @1" },
            { "", "INS.TAIL:\n+x", "x @1" },
            { "a\nb\nc\nd", "SWAP 2.=3:\n+X", "a\nX\nd @2" },
            { "a\nb\nc", "INS.PRE 2:\n+pre\nSWAP 2.=2:\n+swap\nINS.POST 2:\n+post", "a\npre\nswap\npost\nc @2" },
            { "a\nb\nc", "INS.POST 2:\n+post\nSWAP 2.=2:\n+swap\nINS.PRE 2:\n+pre", "a\npre\nswap\npost\nc @2" },
            { "a\nb\nc", "DEL 2\nINS.POST 2:\n+p", "a\np\nc @2" },
            { "a\nb\nc", "INS.POST 3:\n+x\nINS.HEAD:\n+h", "h\na\nb\nc\nx @1" },
            { "a\nb\n", "INS.POST 3:\n+x", "a\nb\n\nx @3" },
            { "a\nb", "INS.PRE 0:\n+x",
                "parse error: line 1: payload line has no preceding hunk header. Use `SWAP N.=M:`, "
                "`DEL N.=M`, or `INS.PRE|POST|HEAD|TAIL:` above the body. Got \"INS.PRE 0:\"." },
            { "a\nb", "INS.POST 3:\n+x", "error: Line 3 does not exist (file has 2 lines)" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(applied(c.text, c.body), QString::fromUtf8(c.expected)) << c.text << " / " << c.body;
        EXPECT_EQ(applyHashlineEdits(QStringLiteral("same"), {})->text, QStringLiteral("same"));
    }

    TEST(HashlineApply, FileTextKeepsItsBomAndLineEndings)
    {
        auto edits = parseHashlinePatch(QStringLiteral("SWAP 1.=1:\n+A"))->edits;
        auto result = applyHashlineEditsToFileText(QString(QChar(0xFEFF)) + QStringLiteral("a\r\nb\r\n"), edits);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->text, QString(QChar(0xFEFF)) + QStringLiteral("A\r\nb\r\n"));
    }

    // Random small files: replacing each line by itself through a parsed patch gives the same
    // file back, and a view of the result reads back the rows that were written.
    TEST(HashlineApply, RoundTripsOverRandomFiles)
    {
        QRandomGenerator random(42);
        for (int round = 0; round < 300; ++round) {
            QStringList lines;
            int const count = int(random.bounded(1, 8));
            for (int i = 0; i < count; ++i)
                lines << QString(int(random.bounded(0, 4)), QChar(u'a' + random.bounded(0, 3)));
            QString const text = lines.join(u'\n') + (random.bounded(2) ? QStringLiteral("\n") : QString());
            QStringList const real = text.split(u'\n');
            qint64 const last = text.endsWith(u'\n') ? real.size() - 1 : real.size();
            if (last < 1)
                continue;
            qint64 const from = random.bounded(qint64(1), last + 1);
            qint64 const to = random.bounded(from, last + 1);
            QString patch = QStringLiteral("[f.txt#%1]\nSWAP %2.=%3:\n").arg(computeFileHash(text)).arg(from).arg(to);
            for (qint64 l = from; l <= to; ++l)
                patch += QLatin1Char('+') + real[l - 1] + QLatin1Char('\n');
            auto parsedPatch = HashlinePatch::parse(patch);
            ASSERT_TRUE(parsedPatch) << patch.toStdString();
            auto const& section = parsedPatch->sections.at(0);
            EXPECT_EQ(*section.tag(), computeFileHash(text));
            ASSERT_TRUE(section.parse()) << patch.toStdString();
            auto result = applyHashlineEdits(text, section.parse()->edits);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->text, text) << patch.toStdString();
            EXPECT_EQ(result->firstChangedLine, from);
            QString const view
                = formatHashlineView(QStringLiteral("f.txt"), computeFileHash(result->text), result->text);
            EXPECT_EQ(view.count(u'\n'), real.size());
        }
    }

} // namespace
} // namespace tessarin::agent_harness
