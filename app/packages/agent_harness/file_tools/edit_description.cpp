// The edit tool's description: both modes, and the whole hashline patch language the
// model has to write, with examples and the mistakes models make most.

#include "app/packages/agent_harness/file_tools/edit_tool.h"

#include <QStringList>

namespace tessarin::agent_harness {

QString editDescription()
{
    QStringList const lines {
        QStringLiteral("Edit a file in one of two modes."),
        QString(),
        QStringLiteral("## Exact-match mode: `path` + `oldText` + `newText`"),
        QString(),
        QStringLiteral("Replace an exact text occurrence. `oldText` must match exactly (including indentation and "
                       "newlines) and occur exactly once in the file. Prefer this over `write` for small, precise "
                       "changes to existing files; read the file first to get the exact text."),
        QString(),
        QStringLiteral("## Hashline mode: `patch`"),
        QString(),
        QStringLiteral("A hashline patch names lines to replace, delete, or insert at by number, bound to a "
                       "`[PATH#TAG]` content-hash header \u2014 precise line addressing without re-quoting file text. "
                       "To author one, first `read` the file with `hashline=true`: it returns a `[PATH#TAG]` header "
                       "and `LINE:TEXT` rows. Rule of thumb: a header ending in `:` is followed by `+` body rows; "
                       "`DEL` has no body."),
        QString(),
        QStringLiteral("<headers>"),
        QStringLiteral("Every file section starts with `[PATH#TAG]`. `TAG` = the 4-hex snapshot tag from your latest "
                       "hashline `read` or edit response, REQUIRED on every section. Create new files with `write`; "
                       "hashline only edits existing files. One patch may carry several `[PATH#TAG]` sections "
                       "(different files); all sections apply or none do."),
        QStringLiteral("</headers>"),
        QString(),
        QStringLiteral("<ops>"),
        QStringLiteral("`SWAP N.=M:` \u2014 replace original lines N.=M with the body rows below. INCLUSIVE \u2014 "
                       "line M is consumed too."),
        QStringLiteral("`DEL N.=M` \u2014 delete original lines N.=M. No body."),
        QStringLiteral("`INS.PRE N:` \u2014 insert the body rows immediately before line N."),
        QStringLiteral("`INS.POST N:` \u2014 insert the body rows immediately after line N."),
        QStringLiteral("`INS.HEAD:` / `INS.TAIL:` \u2014 insert the body rows at the very start / end of the file."),
        QStringLiteral("Single line: `SWAP N.=N:` / `DEL N`. The range is the ORIGINAL lines you touch; body length "
                       "is irrelevant (replacing 1 line with 10 is still `SWAP N.=N:`)."),
        QStringLiteral("</ops>"),
        QString(),
        QStringLiteral("<body-rows>"),
        QStringLiteral("Body rows appear only under a header that ends in `:` (`SWAP`, `INS.PRE`, `INS.POST`, "
                       "`INS.HEAD`, `INS.TAIL`). Every body row is `+` followed by the literal line exactly as it "
                       "shall appear in the file, indentation included; a lone `+` adds a blank line. There is no "
                       "other row kind: a literal line that itself begins with `-` or `+` still takes the `+` prefix "
                       "(`+- item`, `++x`). NEVER write `-old` or a bare/context line. To keep a line, leave it out of "
                       "every range."),
        QStringLiteral("</body-rows>"),
        QString(),
        QStringLiteral("<rules>"),
        QStringLiteral("- Take line numbers and the `[PATH#TAG]` header from your latest hashline `read` or edit "
                       "response, never from memory."),
        QStringLiteral("- Line numbers refer to the ORIGINAL file; they do not shift as the hunks of one patch "
                       "apply."),
        QStringLiteral("- Every applied edit mints a fresh tag and renumbers the file."),
        QStringLiteral("- Touch only lines your latest `read` literally displayed as `LINE:TEXT`; the tag certifies "
                       "the snapshot, not your memory. A hunk anchored on a line you never displayed is REJECTED "
                       "\u2014 re-`read` that range first."),
        QStringLiteral("- Never start or end a range in the middle of an expression or block; cover it whole."),
        QStringLiteral("- Body rows carry their final indentation."),
        QStringLiteral("- On a stale-tag rejection or any surprise, stop and re-read before the next edit."),
        QStringLiteral("- One hunk per range: never target a line from two hunks."),
        QStringLiteral("- Ranges cover only the lines that change."),
        QStringLiteral("- Pure additions use `INS.PRE`, `INS.POST`, `INS.HEAD` or `INS.TAIL`, not a widened "
                       "`SWAP`."),
        QStringLiteral("- Non-adjacent changes are separate hunks."),
        QStringLiteral("- NEVER format/restyle code with this tool; run the project formatter instead."),
        QStringLiteral("</rules>"),
        QString(),
        QStringLiteral("<example>"),
        QStringLiteral("A hashline read of greet.py returns:"),
        QStringLiteral("[greet.py#A1B2]"),
        QStringLiteral("1:def greet(name):"),
        QStringLiteral("2:    print(\"Hello\", name)"),
        QStringLiteral("3:    return None"),
        QStringLiteral("4:greet(\"world\")"),
        QString(),
        QStringLiteral("Insert a guard after line 1:"),
        QStringLiteral("```"),
        QStringLiteral("[greet.py#A1B2]"),
        QStringLiteral("INS.POST 1:"),
        QStringLiteral("+    if not name:"),
        QStringLiteral("+        name = \"you\""),
        QStringLiteral("```"),
        QStringLiteral("Replace line 2 with two lines:"),
        QStringLiteral("```"),
        QStringLiteral("[greet.py#A1B2]"),
        QStringLiteral("SWAP 2.=2:"),
        QStringLiteral("+    message = \"Hello, \" + name"),
        QStringLiteral("+    print(message)"),
        QStringLiteral("```"),
        QStringLiteral("Delete line 3:"),
        QStringLiteral("```"),
        QStringLiteral("[greet.py#A1B2]"),
        QStringLiteral("DEL 3"),
        QStringLiteral("```"),
        QStringLiteral("Add a first and a last line:"),
        QStringLiteral("```"),
        QStringLiteral("[greet.py#A1B2]"),
        QStringLiteral("INS.HEAD:"),
        QStringLiteral("+#!/usr/bin/env python3"),
        QStringLiteral("INS.TAIL:"),
        QStringLiteral("+greet(\"again\")"),
        QStringLiteral("```"),
        QStringLiteral("Insert Markdown bullets after line 3 of PLAN.md:"),
        QStringLiteral("```"),
        QStringLiteral("[PLAN.md#C3D4]"),
        QStringLiteral("INS.POST 3:"),
        QStringLiteral("+- task"),
        QStringLiteral("+  - nested task"),
        QStringLiteral("```"),
        QStringLiteral("</example>"),
        QString(),
        QStringLiteral("<anti-patterns>"),
        QStringLiteral("# WRONG: a body mixing `-` rows and bare context rows"),
        QStringLiteral("SWAP 2.=2:"),
        QStringLiteral("-    print(\"Hello\", name)"),
        QStringLiteral("    print(\"Hi\", name)"),
        QStringLiteral("# RIGHT: the body is the final content, `+` rows only"),
        QStringLiteral("SWAP 2.=2:"),
        QStringLiteral("+    print(\"Hi\", name)"),
        QString(),
        QStringLiteral("# WRONG: a pure insertion done as a widened SWAP that re-quotes lines 3 and 4"),
        QStringLiteral("SWAP 2.=4:"),
        QStringLiteral("+    print(\"Hello\", name)"),
        QStringLiteral("+    log(name)"),
        QStringLiteral("+    return None"),
        QStringLiteral("+greet(\"world\")"),
        QStringLiteral("# RIGHT: insert after line 2 and leave the rest alone"),
        QStringLiteral("INS.POST 2:"),
        QStringLiteral("+    log(name)"),
        QStringLiteral("</anti-patterns>"),
        QString(),
        QStringLiteral("<critical>"),
        QStringLiteral("If you remember nothing else:"),
        QStringLiteral("1. RE-GROUND AFTER EVERY EDIT. Every apply mints a fresh `#TAG` and renumbers \u2014 take the "
                       "next edit's numbers from the edit response or a fresh hashline `read`. Stale tag or surprise? "
                       "STOP, re-`read`."),
        QStringLiteral("2. RANGES ARE TIGHT. Cover only lines that change; a stale wide range shreds everything it "
                       "spans."),
        QStringLiteral("3. THE BODY IS THE FINAL CONTENT. Every body row starts with `+`; Markdown bullets use "
                       "`+- item`, not `- item`."),
        QStringLiteral("</critical>"),
    };
    return lines.join(u'\n');
}

} // namespace tessarin::agent_harness
