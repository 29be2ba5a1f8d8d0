#pragma once

// The lines of a hashline patch, each classified: blank lines, envelope markers, file
// headers "[PATH#TAG]", hunk headers (SWAP, DEL, INS.PRE/POST/HEAD/TAIL, and the forms that
// are recognised only to be refused), "+" rows and everything else.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessarin::agent_harness {

enum class HashlineTargetKind {
    replace, // SWAP N.=M:
    remove, // DEL N.=M
    insertBefore, // INS.PRE N:
    insertAfter, // INS.POST N:
    bof, // INS.HEAD:
    eof, // INS.TAIL:
    block, // SWAP.BLK N:
    deleteBlock, // DEL.BLK N
    insertAfterBlock, // INS.BLK.POST N:
    move, // MV DEST
    rem, // REM
};

struct HashlineTarget {
    HashlineTargetKind kind;
    // The range of SWAP and DEL, both inclusive; the anchor of INS.PRE and INS.POST in `start`.
    qint64 start = 0;
    qint64 end = 0;
};

enum class HashlineTokenKind { blank, envelopeBegin, envelopeEnd, abort, header, op, payload, raw };

struct HashlineToken {
    HashlineTokenKind kind;
    qint64 line = 0; // 1-based within the tokenised text
    QString text; // header: raw path; payload: text after "+"; raw: the whole line
    std::optional<QString> tag; // header only
    std::optional<HashlineTarget> target; // op only
};

struct HashlineHeader {
    QString path;
    std::optional<QString> tag; // upper case
};

// Cut at every line feed, one carriage return dropped before each; a final line feed adds
// no empty line; the empty text is one empty line.
QStringList splitHashlineLines(QString const& text);
HashlineToken classifyHashlineLine(QString const& line, qint64 number);
std::vector<HashlineToken> tokenizeHashline(QString const& text);
std::optional<HashlineHeader> tryParseHeader(QString const& line);
std::optional<HashlineTarget> tryParseHunkHeader(QString const& line);
QString unquoteHashlinePath(QString const& text);
bool containsRecognizableHashlineOperations(QString const& text);

// White space in the Unicode sense (U+FEFF included), as trimming in the patch language
// uses it.
bool isHashlineWhite(QChar c);
QString trimHashlineWhite(QStringView text);
QString trimHashlineWhiteEnd(QStringView text);
QString trimHashlineWhiteStart(QStringView text);
// The class of those characters for regular expressions.
extern char const* const hashlineWhiteClass;

} // namespace tessarin::agent_harness
