#include "record_filter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <variant>

namespace tessarin::fake_backend {

enum class Op { Equal, NotEqual, AnyEqual, Like };

struct Operand {
    enum class Kind { Field, Literal };
    Kind kind = Kind::Literal;
    std::string path; // a field path, dotted
    Json literal;
};

struct FilterNode {
    enum class Kind { Compare, And, Or };
    Kind kind = Kind::Compare;
    Operand left, right;
    Op op = Op::Equal;
    std::shared_ptr<FilterNode const> a, b;
};

namespace {

    using Node = std::shared_ptr<FilterNode const>;

    class Parser {
    public:
        explicit Parser(std::string_view text)
            : m_text(text)
        {
        }

        std::expected<Node, std::string> parseAll()
        {
            auto node = parseOr();
            if (!node)
                return node;
            skipSpace();
            if (m_at != m_text.size())
                return std::unexpected(error("unexpected text"));
            return node;
        }

    private:
        std::string error(std::string_view what) const
        {
            return "Invalid filter: " + std::string(what) + " at position " + std::to_string(m_at) + ".";
        }

        void skipSpace()
        {
            while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
                ++m_at;
        }

        bool take(std::string_view token)
        {
            skipSpace();
            if (m_text.substr(m_at, token.size()) != token)
                return false;
            m_at += token.size();
            return true;
        }

        std::expected<Node, std::string> parseOr()
        {
            auto left = parseAnd();
            while (left && take("||")) {
                auto right = parseAnd();
                if (!right)
                    return right;
                left = joined(FilterNode::Kind::Or, *left, *right);
            }
            return left;
        }

        std::expected<Node, std::string> parseAnd()
        {
            auto left = parseTerm();
            while (left && take("&&")) {
                auto right = parseTerm();
                if (!right)
                    return right;
                left = joined(FilterNode::Kind::And, *left, *right);
            }
            return left;
        }

        static Node joined(FilterNode::Kind kind, Node a, Node b)
        {
            auto node = std::make_shared<FilterNode>();
            node->kind = kind;
            node->a = std::move(a);
            node->b = std::move(b);
            return node;
        }

        std::expected<Node, std::string> parseTerm()
        {
            if (++m_depth > 32)
                return std::unexpected(error("too deeply nested"));
            struct Leave {
                int& depth;
                ~Leave() { --depth; }
            } leave { m_depth };
            if (take("(")) {
                auto inner = parseOr();
                if (!inner)
                    return inner;
                if (!take(")"))
                    return std::unexpected(error("missing \")\""));
                return inner;
            }
            if (++m_expressions > maxFilterExpressions)
                return std::unexpected(error("too many expressions"));
            auto node = std::make_shared<FilterNode>();
            auto left = parseOperand();
            if (!left)
                return std::unexpected(left.error());
            auto op = parseOp();
            if (!op)
                return std::unexpected(op.error());
            auto right = parseOperand();
            if (!right)
                return std::unexpected(right.error());
            node->left = std::move(*left);
            node->op = *op;
            node->right = std::move(*right);
            return node;
        }

        std::expected<Op, std::string> parseOp()
        {
            skipSpace();
            // Longer operators first, so "!=" is not read as an unknown "!".
            static constexpr std::pair<std::string_view, Op> known[]
                = { { "?=", Op::AnyEqual }, { "!=", Op::NotEqual }, { "=", Op::Equal }, { "~", Op::Like } };
            for (auto const& [token, op] : known) {
                if (m_text.substr(m_at, token.size()) == token) {
                    // "!~", "?!=", ">=" and the like are operators of the backend this stand-in
                    // does not evaluate.
                    std::size_t after = m_at + token.size();
                    if (after < m_text.size()
                        && std::string_view("=~<>!?").find(m_text[after]) != std::string_view::npos)
                        break;
                    m_at = after;
                    return op;
                }
            }
            return std::unexpected(error("unsupported or missing operator"));
        }

        std::expected<Operand, std::string> parseOperand()
        {
            skipSpace();
            if (m_at >= m_text.size())
                return std::unexpected(error("missing operand"));
            char c = m_text[m_at];
            Operand operand;
            if (c == '"' || c == '\'') {
                // The text ends at the first quote not preceded by a backslash; only an
                // escaped quote is undone, every other backslash stays as it is.
                std::string value;
                std::size_t i = m_at + 1;
                for (;; ++i) {
                    if (i >= m_text.size())
                        return std::unexpected(error("unterminated text"));
                    if (m_text[i] == c && m_text[i - 1] != '\\')
                        break;
                    if (m_text[i] == c)
                        value.pop_back();
                    value.push_back(m_text[i]);
                }
                m_at = i + 1;
                operand.literal = value;
                return operand;
            }
            std::size_t start = m_at;
            while (m_at < m_text.size()
                && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_' || m_text[m_at] == '.'
                    || m_text[m_at] == '@' || m_text[m_at] == '-'))
                ++m_at;
            std::string word(m_text.substr(start, m_at - start));
            if (word.empty())
                return std::unexpected(error("missing operand"));
            if (word == "true" || word == "false") {
                operand.literal = word == "true";
                return operand;
            }
            if (word == "null") {
                operand.literal = nullptr;
                return operand;
            }
            if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-') {
                double number = 0;
                auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
                if (ec != std::errc() || end != word.data() + word.size())
                    return std::unexpected(error("malformed number"));
                operand.literal = number;
                return operand;
            }
            if (!std::isalpha(static_cast<unsigned char>(word[0])) && word[0] != '_' && word[0] != '@')
                return std::unexpected(error("malformed field name"));
            operand.kind = Operand::Kind::Field;
            operand.path = word;
            return operand;
        }

        std::string_view m_text;
        std::size_t m_at = 0;
        int m_depth = 0;
        int m_expressions = 0;
    };

    Json resolve(Operand const& operand, Json const& record, Json const& auth)
    {
        if (operand.kind == Operand::Kind::Literal)
            return operand.literal;
        Json const* at = &record;
        std::string_view path = operand.path;
        constexpr std::string_view authPrefix = "@request.auth.";
        if (path.starts_with(authPrefix)) {
            at = &auth;
            path.remove_prefix(authPrefix.size());
        } else if (path.starts_with('@')) {
            return nullptr;
        }
        while (!path.empty()) {
            auto dot = path.find('.');
            std::string key(path.substr(0, dot));
            if (!at->is_object() || !at->contains(key))
                return nullptr;
            at = &(*at)[key];
            path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        }
        return *at;
    }

    // The text a value compares as; the backend keeps missing values as empty texts.
    std::string textOf(Json const& value)
    {
        if (value.is_string())
            return value.get<std::string>();
        if (value.is_null())
            return {};
        if (value.is_boolean())
            return value.get<bool>() ? "true" : "false";
        if (value.is_number_float()) {
            double d = value.get<double>();
            if (d == double(static_cast<long long>(d)))
                return std::to_string(static_cast<long long>(d));
        }
        return value.dump();
    }

    std::string lower(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }

    // A LIKE pattern where "%" stands for any run of characters, compared without case. One
    // pass with a single back-tracking point, so no pattern takes more than text times pattern
    // steps.
    bool like(std::string_view text, std::string_view pattern)
    {
        std::size_t t = 0, p = 0;
        std::size_t starAt = std::string_view::npos, resumeAt = 0;
        while (t < text.size()) {
            if (p < pattern.size() && pattern[p] == '%') {
                starAt = p++;
                resumeAt = t;
            } else if (p < pattern.size() && pattern[p] == text[t]) {
                ++p;
                ++t;
            } else if (starAt != std::string_view::npos) {
                p = starAt + 1;
                t = ++resumeAt;
            } else {
                return false;
            }
        }
        while (p < pattern.size() && pattern[p] == '%')
            ++p;
        return p == pattern.size();
    }

    bool compareOne(Json const& left, Op op, Json const& right)
    {
        if (op == Op::Like) {
            std::string pattern = lower(textOf(right));
            if (pattern.find('%') == std::string::npos)
                pattern = "%" + pattern + "%";
            return like(lower(textOf(left)), pattern);
        }
        bool equal = left.is_number() && right.is_number() ? left.get<double>() == right.get<double>()
                                                           : textOf(left) == textOf(right);
        return op == Op::NotEqual ? !equal : equal;
    }

    bool evaluate(FilterNode const& node, Json const& record, Json const& auth)
    {
        switch (node.kind) {
        case FilterNode::Kind::And:
            return evaluate(*node.a, record, auth) && evaluate(*node.b, record, auth);
        case FilterNode::Kind::Or:
            return evaluate(*node.a, record, auth) || evaluate(*node.b, record, auth);
        case FilterNode::Kind::Compare:
            break;
        }
        Json left = resolve(node.left, record, auth);
        Json right = resolve(node.right, record, auth);
        if (!left.is_array())
            return compareOne(left, node.op, right);
        // A list field: "?=" asks for any item, the other operators hold for every item.
        if (node.op == Op::AnyEqual)
            return std::any_of(
                left.begin(), left.end(), [&](Json const& item) { return compareOne(item, Op::Equal, right); });
        return !left.empty() && std::all_of(left.begin(), left.end(), [&](Json const& item) {
            return compareOne(item, node.op, right);
        });
    }

} // namespace

std::expected<RecordFilter, std::string> RecordFilter::parse(std::string_view text)
{
    if (text.size() > maxFilterChars)
        return std::unexpected("Invalid filter: longer than " + std::to_string(maxFilterChars) + " characters.");
    auto root = Parser(text).parseAll();
    if (!root)
        return std::unexpected(root.error());
    RecordFilter filter;
    filter.m_root = std::move(*root);
    return filter;
}

bool RecordFilter::matches(Json const& record, Json const& auth) const { return evaluate(*m_root, record, auth); }

} // namespace tessarin::fake_backend
