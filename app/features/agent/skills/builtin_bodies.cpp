// The instruction texts of the built-in skills. They go to the model verbatim; keep their
// first lines ("Skill: NAME.") and the arguments marker where they are.

#include "app/features/agent/skills/builtin_skills.h"

namespace tessarin::agent::skills::bodies {

char const* const summarize
    = "Skill: summarize. Give a short structured summary first (key points as bullets), then details.";

char const* const explainSimply
    = "Skill: explain-simply. Prefer plain Indonesian, avoid jargon, define legal terms on first use.";

char const* const regulationSearch
    = R"BODY(Skill: regulation-research. Use for any question about what a regulation says, whether it is valid, or to compare articles.

Discovery:
1. If the user gives a full regulation identifier (type + number + year, an exact title phrase, or an id/slug), call search_regulations once. If it returns an id or slug, call get_regulation (best effort) for validity and amendments; do not retry after NOT_FOUND. Then try read_pdf with that id or slug; if its content_source is none, continue with web search.
2. Otherwise use web search (the web_search tool or the provider's native grounding) with a focused query. Prefer official sources in this order: peraturan.go.id (the national regulation database), then jdihn.go.id or the JDIH site of the relevant ministry or region, then the general web. Max 2 searches.
3. Read a direct PDF URL. For an HTML detail page, call web_fetch to find the PDF or download link; web_fetch is not a PDF reader.

Reading:
4. For a Tessarin id/slug, call read_pdf with regulation_id or slug; if the regulation is already in focus, omit the source. For a web PDF, call read_pdf(url, label: "<title/abbr>").
5. read_pdf action "info" returns content_source, pdf_url, page count and text-layer status. Then use action "outline", then action "find" with the user's key terms, then action "read" on the top 1-3 sections (max 5 pages per call). If the text layer is missing (scanned PDF), call action "ocr" with page or startPage/endPage (max 5 pages) before concluding.
6. For exact wording, read with source "pdf"; otherwise use the extracted text for summaries and navigation.

Answering:
7. Quote the relevant Pasal and ayat and cite every factual claim. Tessarin/extracted: [<abbr> p.X]. Web PDF: [<label> p.X](<pdf_url>), keeping the full URL (PDF links open in the app's PDF reader). HTML source: a markdown link in the body plus one line "[<label> — <domain>](<full_url>)" inside a <CITATIONS> ... </CITATIONS> block. Keep tables valid: a blank line before and after, the same number of columns in every row, no prose after a row's closing pipe.
8. If get_regulation is unavailable or returns NOT_FOUND, claim no validity or amendment unless the official page confirms it. If no full text is available, say so, answer from the official page or summary, give the PDF URL and offer download_pdf when that tool is available.
9. Never invent article text, page numbers, citations or validity. Stay bounded: max 3 read calls per regulation, max 5 pages per read; broaden a failed find once, then stop.

$ARGUMENTS)BODY";

char const* const crossTabQa
    = "Skill: cross-tab-qa. Answer ONLY from the provided PDF context and read_pdf pages across the open tabs. "
      "For follow-ups call read_pdf with tabUid: action \"find\" locates terms, action \"read\" reads pages (max 5), "
      "action \"ocr\" reads scanned pages (max 5). Cite every factual claim as [tabName p.X] using the exact tabName "
      "shown in context (1-based page numbers). If a tab has no readable text, try action \"ocr\" on its pages; if "
      "that returns nothing, say so and skip the tab. If nothing answers the question, say so briefly. $ARGUMENTS";

char const* const docx
    = R"BODY(Skill: docx. Use the docx_* tools on Microsoft Word .docx files. Work on workspace-relative paths, any absolute path, or the exact attachment path from the message. Attachments are already on disk; never ask the user to open Word.

Start: read docx_info with topic "locators" (the addressing grammar) or "skill" (the full command and flag map). Read before you write.

Loop:
1. Read with docx_read, docx_outline or docx_find for content and locators.
2. Preview with dryRun:true, or docx_diff against a baseline copy.
3. Write in place (a timestamped backup is made) or pass output for a copy.
4. Verify with docx_diff and a re-read.

Batching: put several changes to one file into one docx_batch call (or into the entries of docx_edit / docx_replace), never one call per paragraph or table cell: every call rewrites the whole file, makes another timestamped backup and adds another history version. Batch entries all resolve against the same read, so cell locators stay valid.
Example: docx_batch {"path":"contract.docx","ops":[{"verb":"edit","at":"t1:r2c1:p1","text":"PT Maju Jaya"},{"verb":"edit","at":"t1:r2c2:p1","text":"Jakarta"}]}

Locators: never invent a pN. pN, tN and sN are top-level blocks; table-cell paragraphs are tN:rRcC:pK and only work as --at targets. Entity handles: cN (comments), tcN (tracked changes), imgN (images), linkN (hyperlinks), fnN/enN (notes), eqN (equations). Ids shift after structural edits: re-read, or apply many changes from one read. docx_read with maxChars returns a block-aligned chunk plus the exact "from" locator to continue.

Capability map:
- Query: docx_read (view, from, maxChars), docx_find (text, regex), docx_wc, docx_outline, docx_diff (baseline), docx_validate, docx_list (comments, changes, images, links).
- Content: docx_edit, docx_insert, docx_replace, docx_delete, docx_batch.
- Review: tracked changes and comments through docx_manage; docx_read with view=current shows CriticMarkup.
- Structure: sections, tables, headers/footers, notes, images, hyperlinks, lists, tasks, styles, equations, code, raw, render, create, validate fix, all through docx_manage with CLI flags in its args.
- Options: output=copy, dryRun=preview, track=redline. author is the name written on comments and tracked changes; it is a top-level tool field, not a flag inside args. The app attaches its default attribution unless the user names a reviewer in the chat; then pass author on the write call. Never invent a name.

Safety: do not hand-edit the OOXML unless no modelled verb fits (docx_manage raw). Validate after raw or structural changes. Render only when layout is the question. Keep a baseline copy for diffs.

Examples (tool args):
- Fill: docx_replace {"path":"letter.docx","find":"{{NAME}}","replace":"Budi Santoso"}
- Redline: docx_manage {"path":"contract.docx","args":"track on"} then docx_edit {"path":"contract.docx","at":"p12","text":"Revised clause text.","track":true}; docx_manage {"path":"contract.docx","args":"changes accept tc3"}
- Comment: docx_manage {"path":"contract.docx","args":"comments add --at p7 --text \"Check the term.\"","author":"<reviewer named by the user>"} (pass author only when the user asked for that name)
- Restyle: docx_manage {"path":"report.docx","args":"styles set Heading1 --color 1F3864"}; docx_manage {"path":"report.docx","args":"sections set --margins 2.5cm"}

$ARGUMENTS)BODY";

char const* const pdf
    = "Skill: pdf. Work on workspace-relative or absolute .pdf paths on desktop, or the exact attachment path from "
      "the message context. Attachments are already on disk; never ask the user to open the PDF first. Use "
      "useOpenDocument:true only for in-memory bytes on web or mobile. Loop: pdf_info (budget), then pdf_read or "
      "pdf_outline, then pdf_find for locators, act, then re-read to verify (writing tools already re-read their "
      "output and report page counts; quote them). For a phrase across many PDFs use pdf_grep (regular expressions "
      "by default, fixedStrings:true for literal legal phrases), then pdf_read the returned page. Never use bash "
      "grep/rg on PDFs. Locators: pages are 1-based (p3), sub-ids 0-based (p3.b2, p3.img0), spans end-exclusive "
      "(p3.b2:14-21, minted by pdf_find over normalised text). Page writes (merge, split, compress) exist only when "
      "those tools are offered, default to safe-write copies, and are previewed with dryRun:true. For scanned PDFs "
      "call pdf_ocr for page text, then pdf_make_searchable to write a copy with an invisible text layer (max 10 "
      "pages per call each). For open tabs or a URL use read_pdf with action \"ocr\"; file and byte work uses the "
      "pdf tools. pdf_info locators are authoritative. $ARGUMENTS";

char const* const fileHistory
    = R"BODY(Skill: file-history. Every agent edit and manual save is snapshotted by the File Change Tree.

Before a destructive rewrite of a file the user cares about, call history_log first to name the restore point. history_docs lists tracked files, history_log gives the newest-first version list, history_show a text preview.

Restore only when the user asks. history_restore writes the chosen bytes back over the real file, needs approval, and first commits the current bytes as a "Before restore" snapshot. On a conflict (the file changed on disk) stop and ask whether to overwrite or save a copy instead of retrying. Never claim a file is restored unless the tool result says so. $ARGUMENTS)BODY";

} // namespace tessarin::agent::skills::bodies
