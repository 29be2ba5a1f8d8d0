// Content controls and comments from the command line:
//
//   vellomar-probe control new KIND                     a new control of the kind, as pretty JSON
//   vellomar-probe control random N [--seed S] [--check]
//                                                       N random controls, one compact line each;
//                                                       --check prints only "ok N" once every
//                                                       count and round trip agrees
//   vellomar-probe comments ids-from N DOC.json         the comment ids at or above N, one a line
//
// KIND is one of the ten "type" texts of a control kind. A file name "-" reads standard input.

#include "families.h"

#include "engine/doc/controls/control_wrap.h"
#include "engine/doc/root/document_json.h"

#include <charconv>
#include <cstdio>
#include <random>

namespace vellomar::probe {

namespace {

    using K = doc::ControlKind;

    int fail(std::string const& message)
    {
        std::fprintf(stderr, "error: %s\n", message.c_str());
        return 1;
    }

    template <class T> bool parse_unsigned(std::string const& text, T& out)
    {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }

    // The kind of the "type" text with every setting at its default.
    std::optional<doc::ControlKind> kind_named(std::string_view type)
    {
        std::optional<doc::ControlKind> kind;
        [&]<size_t... I>(std::index_sequence<I...>)
        {
            ((type == K::kTypes[I] ? (kind = doc::ControlKind { std::variant_alternative_t<I, K::Value> {} }, true)
                                   : false)
                || ...);
        }
        (std::make_index_sequence<K::kTypes.size()> {});
        return kind;
    }

    // Random values that reach the writer's escapes, multi-byte text and characters beyond
    // the Basic Multilingual Plane.
    class Random {
    public:
        explicit Random(uint64_t seed)
            : m_gen(seed)
        {
        }
        bool flip() { return below(2) == 1; }
        uint64_t below(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(m_gen); }
        std::string text()
        {
            static constexpr std::string_view pieces[]
                = { "a", "Z", " ", "\"", "\\", "\n", "\x01", "é", "中", "\xF0\x9F\x98\x80", "<w:x/>", "9" };
            std::string out;
            for (uint64_t n = below(6); n > 0; --n)
                out += pieces[below(std::size(pieces))];
            return out;
        }
        char32_t character()
        {
            static constexpr char32_t chars[] = { U'x', U'"', U'\u2610', U'\u2612', U'\U0001F600', U'\u00E9' };
            return chars[below(std::size(chars))];
        }
        int64_t random_id() { return int64_t(m_gen()); } // wraps: every value, negatives included
        float number() { return float(below(20000)) / 8.0f - 1000.0f; }
        std::vector<doc::ListItem> items()
        {
            std::vector<doc::ListItem> out(below(4));
            for (auto& item : out)
                item = { text(), text() };
            return out;
        }
        doc::ControlKind kind()
        {
            switch (below(K::kTypes.size())) {
            case 1:
                return K::Text { flip() };
            case 2:
                return K::CheckBox { flip(), character(), text(), character(), text() };
            case 3:
                return K::ComboBox { items(), text() };
            case 4:
                return K::DropDown { items(), text() };
            case 5:
                return K::Date { text(), text(), text(), text(), text() };
            case 6:
                return K::Picture {};
            case 7:
                return K::Gallery { flip(), text(), text(), flip() };
            case 8:
                return K::RepeatingSection { text(), flip() };
            case 9:
                return K::RepeatingSectionItem {};
            default:
                return K::RichText {};
            }
        }
        doc::ContentControl control()
        {
            doc::ContentControl c(kind());
            if (flip())
                c.id = random_id();
            c.tag = text();
            c.title = text();
            c.lock = doc::ControlLock(below(4));
            c.placeholder = text();
            c.showing_placeholder = flip();
            c.temporary = flip();
            c.block = flip();
            if (flip())
                c.rpr_xml = text();
            if (flip()) {
                doc::CharProps props;
                props.bold = flip();
                c.run_props = props;
            }
            for (uint64_t n = below(3); n > 0; --n)
                c.extra.push_back(text());
            if (flip())
                c.end_pr_xml = text();
            if (flip())
                c.form_size = std::array<float, 2> { number(), number() };
            if (flip())
                c.form_raise = number();
            if (flip())
                c.form_xml = text();
            return c;
        }

    private:
        std::mt19937_64 m_gen;
    };

    // The first way in which the control's forms disagree, or nothing.
    std::optional<std::string> check_forms(doc::ContentControl const& c)
    {
        std::string const compact = json::to_compact(c);
        if (json::count(c) != compact.size())
            return "count differs from the compact length: " + compact;
        auto from_compact = json::from_text<doc::ContentControl>(compact);
        if (!from_compact || !(*from_compact == c))
            return "compact text does not read back: " + compact;
        auto from_pretty = json::from_text<doc::ContentControl>(json::to_pretty(c));
        if (!from_pretty || !(*from_pretty == c))
            return "pretty text does not read back: " + compact;
        auto from_tree = json::from_tree<doc::ContentControl>(json::to_tree(c));
        if (!from_tree || !(*from_tree == c))
            return "value tree does not read back: " + compact;
        return std::nullopt;
    }

    int control_usage()
    {
        std::fputs("usage: vellomar-probe control new KIND\n"
                   "       vellomar-probe control random N [--seed S] [--check]\n",
            stderr);
        return 2;
    }

    int random_controls(std::vector<std::string> const& args)
    {
        uint64_t n = 0;
        if (!parse_unsigned(args[1], n))
            return fail("not a count: " + args[1]);
        uint64_t seed = 1;
        bool check = false;
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--check") {
                check = true;
            } else if (args[i] == "--seed" && i + 1 < args.size()) {
                if (!parse_unsigned(args[++i], seed))
                    return fail("not a seed: " + args[i]);
            } else {
                return control_usage();
            }
        }
        Random random(seed);
        for (uint64_t i = 0; i < n; ++i) {
            auto const control = random.control();
            if (!check) {
                std::puts(json::to_compact(control).c_str());
                continue;
            }
            if (auto problem = check_forms(control))
                return fail("control " + std::to_string(i) + ": " + *problem);
        }
        if (check)
            std::printf("ok %llu\n", static_cast<unsigned long long>(n));
        return 0;
    }

}

int control_main(std::vector<std::string> const& args)
{
    if (args.size() == 2 && args[0] == "new") {
        auto kind = kind_named(args[1]);
        if (!kind)
            return fail("not a control kind: " + args[1]);
        std::puts(json::to_pretty(doc::ContentControl(std::move(*kind))).c_str());
        return 0;
    }
    if (args.size() >= 2 && args[0] == "random")
        return random_controls(args);
    return control_usage();
}

int comments_main(std::vector<std::string> const& args, InputReader const& read_input)
{
    if (args.size() != 3 || args[0] != "ids-from") {
        std::fputs("usage: vellomar-probe comments ids-from N DOC.json\n", stderr);
        return 2;
    }
    uint32_t start = 0;
    if (!parse_unsigned(args[1], start))
        return fail("not a comment id: " + args[1]);
    std::string problem;
    auto text = read_input(args[2], problem);
    if (!text)
        return fail(problem);
    auto doc = doc::read_document(*text);
    if (!doc)
        return fail(args[2] + ": " + doc.error().message());
    for (uint32_t id : doc::free_comment_ids(doc->comments, start))
        std::printf("%u\n", id);
    return 0;
}

}
