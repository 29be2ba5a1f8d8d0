#include "engine/doc/section/section_enums.h"

namespace vellomar::doc {

namespace section_start {
    SectionStart from_ooxml(std::optional<std::string_view> value)
    {
        if (value) {
            if (auto v = from_spelling<SectionStart>(*value))
                return *v;
        }
        return SectionStart::NextPage;
    }
    std::string_view ooxml(SectionStart value) { return spelling(value); }
}

namespace page_valign {
    PageVAlign from_ooxml(std::optional<std::string_view> value)
    {
        if (value == "both")
            return PageVAlign::Justify;
        if (value == "center")
            return PageVAlign::Center;
        if (value == "bottom")
            return PageVAlign::Bottom;
        return PageVAlign::Top;
    }
    std::optional<std::string_view> ooxml(PageVAlign value)
    {
        switch (value) {
        case PageVAlign::Top:
            return std::nullopt;
        case PageVAlign::Justify:
            return "both";
        default:
            return spelling(value);
        }
    }
}

namespace chapter_sep {
    std::optional<ChapterSep> from_ooxml(std::string_view value) { return from_spelling<ChapterSep>(value); }
    std::string_view ooxml(ChapterSep value) { return spelling(value); }
    std::string_view mark(ChapterSep value)
    {
        switch (value) {
        case ChapterSep::Hyphen:
            return "-";
        case ChapterSep::Period:
            return ".";
        case ChapterSep::Colon:
            return ":";
        case ChapterSep::EmDash:
            return "\u2014";
        case ChapterSep::EnDash:
            return "\u2013";
        }
        return "-";
    }
}

namespace note_pos {
    std::optional<NotePos> from_ooxml(std::string_view value) { return from_spelling<NotePos>(value); }
    std::string_view ooxml(NotePos value) { return spelling(value); }
}

namespace note_restart {
    std::optional<NoteRestart> from_ooxml(std::string_view value) { return from_spelling<NoteRestart>(value); }
    std::string_view ooxml(NoteRestart value) { return spelling(value); }
}

namespace line_number_restart {
    LineNumberRestart from_ooxml(std::optional<std::string_view> value)
    {
        if (value == "newSection")
            return LineNumberRestart::Section;
        if (value == "continuous")
            return LineNumberRestart::Continuous;
        return LineNumberRestart::Page;
    }
    std::string_view ooxml(LineNumberRestart value)
    {
        switch (value) {
        case LineNumberRestart::Page:
            return "newPage";
        case LineNumberRestart::Section:
            return "newSection";
        case LineNumberRestart::Continuous:
            return "continuous";
        }
        return "newPage";
    }
}

namespace doc_grid_type {
    std::optional<DocGridType> from_ooxml(std::string_view value) { return from_spelling<DocGridType>(value); }
    std::optional<std::string_view> ooxml(DocGridType value)
    {
        if (value == DocGridType::Default)
            return std::nullopt;
        return spelling(value);
    }
}

}
