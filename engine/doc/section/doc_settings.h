#pragma once
// The document-wide settings: change tracking, tabs and hyphenation, the page background,
// the theme, note defaults, editing protection, compatibility options, the stored zoom and
// the layout options of OpenDocument files. Values are held as read; layout and the
// commands bound them where they use them.

#include "engine/doc/json_support.h"
#include "engine/doc/kept_record.h"
#include "engine/doc/props/color.h"
#include "engine/doc/props/color_json.h"
#include "engine/doc/section/num_format.h"
#include "engine/doc/section/page_background.h"
#include "engine/doc/section/section_records.h"
#include "engine/doc/section/section_records_json.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vellomar::doc {

enum class ZoomFit { OnePage, PageWidth, TextWidth };
template <> struct EnumNames<ZoomFit> {
    static constexpr std::array<std::string_view, 3> names { "onePage", "pageWidth", "textWidth" };
};
inline constexpr auto zoom_fit_json = make_enum_json<ZoomFit>("ZoomFit");
constexpr auto const& json_enum(ZoomFit const*) { return zoom_fit_json; }

namespace zoom_fit {
    // The Word zoom value: "fullPage", "bestFit" or "textFit".
    std::string_view ooxml(ZoomFit value);
    std::optional<ZoomFit> from_ooxml(std::string_view word);
}

struct Zoom {
    uint32_t percent = 100;
    std::optional<ZoomFit> fit;
    bool operator==(Zoom const&) const = default;
};

struct OdfLayout {
    // Tab stop positions were counted from the paragraph's left indent in the source file.
    bool tabsFromIndent = false;
    bool operator==(OdfLayout const&) const = default;
};

// The theme colours of a new document: dark 1, light 1, dark 2, light 2, accents 1 to 6,
// hyperlink and followed hyperlink.
std::vector<Rgb> default_theme_colors();

struct Settings {
    bool trackChanges = false;
    bool trackMoves = true;
    float defaultTab = 36;
    bool evenOddHeaders = false;
    bool mirrorMargins = false;
    bool autoHyphenation = false;
    float hyphenationZone = 18;
    bool hyphenateCaps = true;
    uint32_t consecutiveHyphenLimit = 0; // 0: no limit
    std::optional<Rgb> pageColor;
    std::optional<PagePicture> pagePicture;
    std::optional<Watermark> watermark;
    std::string majorFont = "Aptos Display";
    std::string minorFont = "Aptos";
    std::vector<Rgb> themeColors = default_theme_colors();
    std::string themeName = "Scrivo";
    NumFormat footnoteFormat = NumFormat::Decimal;
    NumFormat endnoteFormat = NumFormat::LowerRoman;
    NoteProps footnotePr;
    NoteProps endnotePr;
    // "readOnly", "comments", "trackedChanges", "forms" or "none"; absent: no restriction.
    std::optional<std::string> protection;
    bool protectFormatting = false;
    // The protection's password verifier as attribute name and value pairs.
    std::vector<std::pair<std::string, std::string>> protectHash;
    uint32_t compatMode = 15;
    std::vector<std::string> romanFonts;
    bool sumParagraphSpacing = false;
    bool doNotExpandShiftReturn = false;
    bool allowSpaceOfSameStyleInTable = false;
    float gridH = 9;
    float gridV = 9;
    // Document-wide equation properties, kept as the value read until equations have
    // their model; written back with its keys in order.
    std::optional<JsonValue> math;
    std::optional<std::string> bibStyle;
    // A path taken from the document: only stored, never opened from here.
    std::optional<std::string> attachedTemplate;
    bool linkStyles = false;
    std::optional<Zoom> zoom;
    bool removePersonalInfo = false;
    bool removeDateTime = false;
    std::optional<OdfLayout> odf;

    bool operator==(Settings const&) const = default;
};

inline constexpr auto zoom_json
    = json::record<Zoom>("Zoom", json::field("percent", &Zoom::percent), json::field("fit", &Zoom::fit));
constexpr auto const& json_record(Zoom const*) { return zoom_json; }

inline constexpr auto odf_layout_json
    = json::record<OdfLayout>("OdfLayout", json::defaults, json::field("tabsFromIndent", &OdfLayout::tabsFromIndent));
constexpr auto const& json_record(OdfLayout const*) { return odf_layout_json; }

inline constexpr auto settings_json = json::record<Settings>("Settings", json::defaults,
    json::field("trackChanges", &Settings::trackChanges), json::field("trackMoves", &Settings::trackMoves),
    json::field("defaultTab", &Settings::defaultTab), json::field("evenOddHeaders", &Settings::evenOddHeaders),
    json::field("mirrorMargins", &Settings::mirrorMargins), json::field("autoHyphenation", &Settings::autoHyphenation),
    json::field("hyphenationZone", &Settings::hyphenationZone), json::field("hyphenateCaps", &Settings::hyphenateCaps),
    json::field("consecutiveHyphenLimit", &Settings::consecutiveHyphenLimit),
    json::field("pageColor", &Settings::pageColor), json::field("pagePicture", &Settings::pagePicture),
    json::field("watermark", &Settings::watermark), json::field("majorFont", &Settings::majorFont),
    json::field("minorFont", &Settings::minorFont), json::field("themeColors", &Settings::themeColors),
    json::field("themeName", &Settings::themeName), json::field("footnoteFormat", &Settings::footnoteFormat),
    json::field("endnoteFormat", &Settings::endnoteFormat),
    json::field("footnotePr", &Settings::footnotePr, json::omit_default),
    json::field("endnotePr", &Settings::endnotePr, json::omit_default),
    json::field("protection", &Settings::protection),
    json::field("protectFormatting", &Settings::protectFormatting, json::omit_default),
    json::field("protectHash", &Settings::protectHash, json::omit_empty),
    json::field("compatMode", &Settings::compatMode),
    json::field("romanFonts", &Settings::romanFonts, json::omit_empty),
    json::field("sumParagraphSpacing", &Settings::sumParagraphSpacing, json::omit_default),
    json::field("doNotExpandShiftReturn", &Settings::doNotExpandShiftReturn, json::omit_default),
    json::field("allowSpaceOfSameStyleInTable", &Settings::allowSpaceOfSameStyleInTable),
    json::field("gridH", &Settings::gridH), json::field("gridV", &Settings::gridV),
    json::field("math", &Settings::math, json::omit_absent),
    json::field("bibStyle", &Settings::bibStyle, json::omit_absent),
    json::field("attachedTemplate", &Settings::attachedTemplate, json::omit_absent),
    json::field("linkStyles", &Settings::linkStyles), json::field("zoom", &Settings::zoom, json::omit_absent),
    json::field("removePersonalInfo", &Settings::removePersonalInfo, json::omit_default),
    json::field("removeDateTime", &Settings::removeDateTime, json::omit_default),
    json::field("odf", &Settings::odf, json::omit_absent));

}

namespace vellomar::json {

// One attribute of the protection's password verifier: [name, value].
template <> struct Codec<std::pair<std::string, std::string>> {
    static Result<void> read(Source& in, std::pair<std::string, std::string>& out, Hints = {});
    template <class Out> static void write(Out& w, std::pair<std::string, std::string> const& v)
    {
        w.begin_array();
        w.string(v.first);
        w.string(v.second);
        w.end_array();
    }
};

// The settings' lengths that are not finite are written as the finite values that read
// back; the copy is made only then.
template <> struct Codec<doc::Settings> {
    static Result<void> read(Source& in, doc::Settings& out, Hints = {})
    {
        return detail::read_record(in, doc::settings_json, out);
    }
    template <class Out> static void write(Out& w, doc::Settings const& v)
    {
        if (std::isfinite(v.defaultTab) && std::isfinite(v.hyphenationZone) && std::isfinite(v.gridH)
            && std::isfinite(v.gridV))
            return write_plain(w, v);
        doc::Settings written = v;
        for (float* length : { &written.defaultTab, &written.hyphenationZone, &written.gridH, &written.gridV })
            *length = doc::finite_for_writing(*length);
        write_plain(w, written);
    }
    template <class Out> static void write_plain(Out& w, doc::Settings const& v)
    {
        w.begin_object();
        detail::write_fields(w, doc::settings_json, v);
        w.end_object();
    }
};

}
