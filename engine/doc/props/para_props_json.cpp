#include "engine/doc/props/para_props_json.h"

#include "engine/base/try.h"

namespace vellomar::json {

namespace {

    constexpr std::string_view kExpected = "adjacently tagged enum LineSpacing";

    Result<doc::LineSpacing::Rule> read_rule_name(Source& in, std::string_view name)
    {
        auto rule = doc::from_spelling<doc::LineSpacing::Rule>(name);
        if (!rule)
            return std::unexpected(in.fail(text::unknown_variant(name, doc::EnumNames<doc::LineSpacing::Rule>::names)));
        return *rule;
    }

    // The tag in the object form: a spelling, or a one-key object of it with a unit value.
    Result<doc::LineSpacing::Rule> read_rule(Source& in)
    {
        doc::LineSpacing::Rule rule {};
        TRY(detail::read_enum(in, doc::line_spacing_rule_json, rule));
        return rule;
    }

    // The tag in the array form: a spelling only, or, from buffered content, the variant's
    // position.
    Result<doc::LineSpacing::Rule> read_rule_element(Source& in)
    {
        auto shape = TRY(in.peek());
        if (shape == Shape::String) {
            auto name = TRY(in.read_string());
            return read_rule_name(in, name);
        }
        if (shape == Shape::Number && dynamic_cast<ContentSource*>(&in) != nullptr) {
            auto n = TRY(in.read_number());
            if (n.kind == Number::Kind::Unsigned) {
                if (n.u < 3)
                    return static_cast<doc::LineSpacing::Rule>(n.u);
                return std::unexpected(in.fail(text::invalid_value(n.describe(), "variant index 0 <= i < 3")));
            }
            return std::unexpected(in.fail(text::invalid_type(n.describe(), "variant identifier")));
        }
        return std::unexpected(in.invalid_type("variant identifier"));
    }

    Result<void> read_object(Source& in, doc::LineSpacing& out)
    {
        TRY(in.begin_object());
        std::optional<doc::LineSpacing::Rule> rule;
        std::optional<float> value;
        std::optional<Content> held; // a "value" met before "rule", read once the rule is known
        for (;;) {
            auto key = TRY(in.next_key());
            if (!key)
                break;
            std::string_view const name = key->index ? std::string_view() : std::string_view(key->name);
            if (name == "rule") {
                if (rule)
                    return std::unexpected(in.fail(text::duplicate_field("rule")));
                auto r = TRY(read_rule(in));
                rule = r;
            } else if (name == "value") {
                if (value || held)
                    return std::unexpected(in.fail(text::duplicate_field("value")));
                if (rule) {
                    float v = 0;
                    TRY(Codec<float>::read(in, v));
                    value = v;
                } else {
                    auto c = TRY(in.buffer());
                    held = std::move(c);
                }
            } else {
                TRY(in.skip());
            }
        }
        TRY(in.end_object());
        if (!rule)
            return std::unexpected(in.fail(text::missing_field("rule")));
        if (held) {
            auto v = from_content<float>(*held);
            if (!v)
                return std::unexpected(in.locate(v.error()));
            value = *v;
        }
        if (!value)
            return std::unexpected(in.fail(text::missing_field("value")));
        out = { *rule, *value };
        return {};
    }

    Result<void> read_array(Source& in, doc::LineSpacing& out)
    {
        TRY(in.begin_array());
        if (!TRY(in.next_element()))
            return std::unexpected(in.fail(text::invalid_length(0, kExpected)));
        auto rule = TRY(read_rule_element(in));
        if (!TRY(in.next_element()))
            return std::unexpected(in.fail(text::invalid_length(1, kExpected)));
        float value = 0;
        TRY(Codec<float>::read(in, value));
        TRY(in.end_array(2));
        out = { rule, value };
        return {};
    }

}

Result<void> Codec<doc::LineSpacing>::read(Source& in, doc::LineSpacing& out, Hints)
{
    auto shape = TRY(in.peek());
    if (shape == Shape::Object)
        return read_object(in, out);
    if (shape == Shape::Array)
        return read_array(in, out);
    return std::unexpected(in.invalid_type(kExpected));
}

}
