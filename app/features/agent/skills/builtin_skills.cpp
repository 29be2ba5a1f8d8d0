#include "app/features/agent/skills/builtin_skills.h"

namespace tessarin::agent::skills {

namespace {

    Skill builtIn(char const* id, char const* title, char const* description, char const* body, QStringList tools)
    {
        Skill skill;
        skill.id = QString::fromUtf8(id);
        skill.title = QString::fromUtf8(title);
        skill.description = QString::fromUtf8(description);
        skill.body = QString::fromUtf8(body);
        skill.allowedTools = std::move(tools);
        skill.contextFork = false;
        skill.enabledByDefault = true;
        skill.isBuiltIn = true;
        return skill;
    }

} // namespace

std::vector<Skill> const& builtInSkills()
{
    static std::vector<Skill> const skills {
        builtIn("summarize", "Summarize", "Concise structured summaries with key points.", bodies::summarize, {}),
        builtIn("explain-simply", "Explain simply", "Plain language for non-lawyers.", bodies::explainSimply, {}),
        builtIn("regulation-search", "Regulation research",
            "Web-first regulation discovery, then read the text with page citations.", bodies::regulationSearch,
            { "search_regulations", "get_regulation", "web_search", "web_fetch", "read_pdf" }),
        builtIn("cross-tab-qa", "Cross-tab Q&A", "Answer over open PDF tabs with page citations.", bodies::crossTabQa,
            { "read_pdf" }),
        builtIn("docx", "Word documents", "Read, edit, redline, comment, and restyle .docx files.", bodies::docx,
            { "docx_info", "docx_read", "docx_find", "docx_wc", "docx_outline", "docx_diff", "docx_validate",
                "docx_list", "docx_edit", "docx_insert", "docx_replace", "docx_delete", "docx_batch", "docx_manage" }),
        builtIn("pdf", "PDF documents", "Read, find, and manipulate PDFs via byte-first tools.", bodies::pdf,
            { "pdf_info", "pdf_read", "pdf_outline", "pdf_find", "pdf_grep", "pdf_wc", "pdf_render", "pdf_ocr",
                "pdf_make_searchable", "pdf_merge", "pdf_split", "pdf_compress" }),
        builtIn("file-history", "File history & restore", "Inspect snapshots and restore workspace files safely.",
            bodies::fileHistory, { "history_docs", "history_log", "history_show", "history_restore", "history_pin" }),
    };
    return skills;
}

OrderedIdSet const& builtInSkillIds()
{
    static OrderedIdSet const ids = [] {
        OrderedIdSet out;
        for (auto const& skill : builtInSkills())
            out.add(skill.id);
        return out;
    }();
    return ids;
}

} // namespace tessarin::agent::skills
