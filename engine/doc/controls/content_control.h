#pragma once
// The properties of one content control: its identity, lock, placeholder, kind and the
// pieces of source markup kept to write it back as it came. Where the control lies is
// not held here: markers in paragraph text and the wrappers of tables, rows and cells
// (control_wrap.h) open and close it.

#include "engine/doc/box.h"
#include "engine/doc/controls/control_kind.h"
#include "engine/doc/props/char_props_json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellomar::doc {

// What the user may not do to a control: two independent restrictions, deleting the
// control and editing its content.
enum class ControlLock { Unlocked, SdtLocked, ContentLocked, SdtContentLocked };

inline constexpr auto control_lock_json = json::enumeration<ControlLock>("ControlLock",
    json::spelling(ControlLock::Unlocked, "unlocked"), json::spelling(ControlLock::SdtLocked, "sdtLocked"),
    json::spelling(ControlLock::ContentLocked, "contentLocked"),
    json::spelling(ControlLock::SdtContentLocked, "sdtContentLocked"));
constexpr auto const& json_enum(ControlLock const*) { return control_lock_json; }

enum class Deleting { Allowed, Forbidden };
enum class Editing { Allowed, Forbidden };

constexpr bool forbids_deleting(ControlLock lock)
{
    return lock == ControlLock::SdtLocked || lock == ControlLock::SdtContentLocked;
}
constexpr bool forbids_editing(ControlLock lock)
{
    return lock == ControlLock::ContentLocked || lock == ControlLock::SdtContentLocked;
}
constexpr ControlLock control_lock(Deleting deleting, Editing editing)
{
    bool const no_delete = deleting == Deleting::Forbidden;
    bool const no_edit = editing == Editing::Forbidden;
    return no_delete ? (no_edit ? ControlLock::SdtContentLocked : ControlLock::SdtLocked)
                     : (no_edit ? ControlLock::ContentLocked : ControlLock::Unlocked);
}

struct ContentControl {
    std::optional<int64_t> id;
    std::string tag;
    std::string title;
    ControlLock lock = ControlLock::Unlocked;
    std::string placeholder; // the building block that holds the placeholder content
    bool showing_placeholder = false;
    bool temporary = false;
    ControlKind kind;
    std::string placeholder_text;
    bool block = false; // encloses whole paragraphs or tables
    std::string rpr_xml;
    Box<CharProps> run_props; // empty: none, or not read
    std::vector<std::string> extra; // further property elements, as XML, in source order
    std::string end_pr_xml;
    std::optional<std::array<float, 2>> form_size; // width and height of the ODF form field
    std::optional<float> form_raise;
    std::string form_xml;

    // The default control: unlocked rich text without an id.
    ContentControl() = default;
    // A new control of the kind, showing the kind's default placeholder text when empty.
    explicit ContentControl(ControlKind kind);

    bool operator==(ContentControl const&) const = default;
};

inline constexpr auto content_control_json = json::record<ContentControl>("ContentControl", json::defaults,
    json::field("id", &ContentControl::id, json::omit_absent), json::field("tag", &ContentControl::tag),
    json::field("title", &ContentControl::title), json::field("lock", &ContentControl::lock),
    json::field("placeholder", &ContentControl::placeholder),
    json::field("showingPlaceholder", &ContentControl::showing_placeholder),
    json::field("temporary", &ContentControl::temporary), json::field("kind", &ContentControl::kind),
    json::field("placeholderText", &ContentControl::placeholder_text), json::field("block", &ContentControl::block),
    json::field("rprXml", &ContentControl::rpr_xml, json::omit_empty),
    json::field("runProps", &ContentControl::run_props, json::omit_default),
    json::field("extra", &ContentControl::extra, json::omit_empty),
    json::field("endPrXml", &ContentControl::end_pr_xml, json::omit_empty),
    json::field("formSize", &ContentControl::form_size, json::omit_absent),
    json::field("formRaise", &ContentControl::form_raise, json::omit_absent),
    json::field("formXml", &ContentControl::form_xml, json::omit_empty));

}

namespace vellomar::json {

// The form field's raise has no spelling for a value that is not finite (null would not
// read back), so such a value is written as the nearest finite one; the size's pair codec
// does the same for its two lengths.
template <> struct Codec<doc::ContentControl> {
    static Result<void> read(Source& in, doc::ContentControl& out, Hints = {})
    {
        return detail::read_record(in, doc::content_control_json, out);
    }
    template <class Out> static void write(Out& w, doc::ContentControl const& v)
    {
        if (!v.form_raise || std::isfinite(*v.form_raise))
            return write_plain(w, v);
        doc::ContentControl written = v;
        written.form_raise = doc::finite_for_writing(*v.form_raise);
        write_plain(w, written);
    }

private:
    template <class Out> static void write_plain(Out& w, doc::ContentControl const& v)
    {
        w.begin_object();
        detail::write_fields(w, doc::content_control_json, v);
        w.end_object();
    }
};

}
