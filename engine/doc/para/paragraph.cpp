#include "engine/doc/para/paragraph.h"

#include "engine/base/try.h"

#include <algorithm>
#include <limits>

namespace vellomar::doc {

namespace {

    bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

    std::string without_placeholders(std::string_view text)
    {
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size();) {
            if (text.substr(i, 3) == kObjectPlaceholder) {
                i += 3;
                continue;
            }
            out.push_back(text[i++]);
        }
        return out;
    }

    uint64_t saturating_add(uint64_t a, uint64_t b)
    {
        return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
    }

    // The one rule for a run boundary that falls inside a character: it moves to the end of
    // that character, so the character keeps the formatting of the run that holds its first
    // byte. Offsets at or past the end of the text are left as they are.
    uint64_t snap_to_char_end(std::string_view text, uint64_t at)
    {
        while (at < text.size() && is_continuation(text[at]))
            ++at;
        return at;
    }

    // Where a paragraph's mark comes from for the new paragraph of a split: without the link,
    // and without the "Hyperlink" style that travels with links, so Enter at the end of a
    // link does not continue it.
    CharProps without_link(CharProps props)
    {
        props.link.reset();
        if (props.style && *props.style == "Hyperlink")
            props.style.reset();
        return props;
    }

}

Paragraph::Paragraph()
    : rev(next_rev())
{
}

Paragraph Paragraph::with_text(std::string_view text, CharProps const& props)
{
    Paragraph p;
    p.text = without_placeholders(text);
    if (!p.text.empty())
        p.runs.push_back(Run { p.text.size(), props });
    p.mark = props;
    return p;
}

Paragraph Paragraph::styled(std::string style) &&
{
    props.style = std::move(style);
    return std::move(*this);
}

bool Paragraph::is_char_boundary(uint64_t at) const
{
    if (at > text.size())
        return false;
    return at == text.size() || !is_continuation(text[at]);
}

std::expected<void, DocError> Paragraph::check(uint64_t at) const
{
    if (!is_char_boundary(at))
        return std::unexpected(DocError::not_char_boundary(at));
    return {};
}

std::expected<void, DocError> Paragraph::check_pair(uint64_t lo, uint64_t hi) const
{
    TRY(check(lo));
    return check(hi);
}

size_t Paragraph::placeholders_before(uint64_t at) const
{
    size_t count = 0;
    uint64_t const end = std::min<uint64_t>(at, text.size());
    for (size_t i = 0; i + 3 <= end;) {
        if (std::string_view(text).substr(i, 3) == kObjectPlaceholder) {
            ++count;
            i += 3;
        } else {
            ++i;
        }
    }
    return count;
}

std::expected<uint64_t, DocError> Paragraph::insert_text(uint64_t at, std::string_view input, CharProps const& props)
{
    TRY(check(at));
    // Text from outside never carries placeholders: only insert_object makes them.
    std::string filtered;
    if (input.find(kObjectPlaceholder) != std::string_view::npos) {
        filtered = without_placeholders(input);
        input = filtered;
    }
    if (input.empty())
        return 0;
    snap_runs();
    text.insert(at, input);
    insert_run(at, input.size(), props);
    touch();
    return input.size();
}

std::expected<void, DocError> Paragraph::insert_object(uint64_t at, InlineObject object, CharProps const& props)
{
    TRY(check(at));
    size_t const index = std::min(placeholders_before(at), objects.size());
    snap_runs();
    text.insert(at, kObjectPlaceholder);
    objects.insert(objects.begin() + std::ptrdiff_t(index), std::move(object));
    insert_run(at, kObjectPlaceholder.size(), props);
    touch();
    return {};
}

void Paragraph::insert_run(uint64_t at, uint64_t len, CharProps props)
{
    uint64_t start = 0;
    size_t i = 0;
    for (; i < runs.size(); ++i) {
        uint64_t const end = saturating_add(start, runs[i].len);
        if (start >= at)
            break;
        if (start < at && end > at) {
            Run second { end - at, runs[i].props };
            runs[i].len = at - start;
            runs.insert(runs.begin() + std::ptrdiff_t(i) + 1, std::move(second));
            ++i;
            break;
        }
        start = end;
    }
    runs.insert(runs.begin() + std::ptrdiff_t(i), Run { len, std::move(props) });
    normalize();
}

std::expected<void, DocError> Paragraph::delete_range(uint64_t a, uint64_t b)
{
    uint64_t const lo = std::min(a, b), hi = std::max(a, b);
    TRY(check_pair(lo, hi));
    if (lo == hi)
        return {};
    snap_runs();
    if (lo == 0 && hi == text.size()) {
        // The mark takes over the deleted text's formatting, so an emptied paragraph types
        // in it, but keeps its own revision marks.
        CharProps next = runs.empty() ? mark : runs.front().props;
        next.ins = mark.ins;
        next.del = mark.del;
        next.fmt_change = mark.fmt_change;
        mark = std::move(next);
    }
    size_t const c1 = placeholders_before(lo), c2 = placeholders_before(hi);
    if (c1 < c2 && objects.size() >= c2)
        objects.erase(objects.begin() + std::ptrdiff_t(c1), objects.begin() + std::ptrdiff_t(c2));
    text.erase(lo, hi - lo);
    uint64_t start = 0;
    for (auto& run : runs) {
        uint64_t const end = saturating_add(start, run.len);
        uint64_t const s = std::max(start, lo), e = std::min(end, hi);
        if (e > s)
            run.len -= e - s;
        start = end;
    }
    normalize();
    touch();
    return {};
}

std::expected<void, DocError> Paragraph::delete_except(uint64_t a, uint64_t b, std::span<uint64_t const> keep)
{
    uint64_t const lo = std::min(a, b), hi = std::max(a, b);
    std::vector<uint64_t> kept;
    for (uint64_t o : keep) {
        if (o < lo || o > hi || hi - o < 3 || !is_char_boundary(o))
            continue;
        if (o + 3 <= text.size() && std::string_view(text).substr(o, 3) == kObjectPlaceholder)
            kept.push_back(o);
    }
    std::ranges::sort(kept);
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    if (kept.empty())
        return delete_range(lo, hi);
    std::vector<ByteRange> pieces;
    uint64_t from = lo;
    for (uint64_t o : kept) {
        pieces.push_back({ from, o });
        from = o + 3;
    }
    pieces.push_back({ from, hi });
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (it->start == it->end)
            continue;
        TRY(delete_range(it->start, it->end));
    }
    return {};
}

std::expected<void, DocError> Paragraph::format(uint64_t a, uint64_t b, std::function<void(CharProps&)> const& edit)
{
    uint64_t const lo = std::min(a, b), hi = std::max(a, b);
    TRY(check_pair(lo, hi));
    if (lo == hi)
        return {};
    snap_runs();
    std::vector<Run> next;
    next.reserve(runs.size() + 2);
    uint64_t start = 0;
    for (auto const& run : runs) {
        uint64_t const end = saturating_add(start, run.len);
        uint64_t const cut1 = std::clamp(lo, start, end), cut2 = std::clamp(hi, start, end);
        if (cut1 > start)
            next.push_back(Run { cut1 - start, run.props });
        if (cut2 > cut1) {
            Run inside { cut2 - cut1, run.props };
            edit(inside.props);
            next.push_back(std::move(inside));
        }
        if (end > cut2)
            next.push_back(Run { end - cut2, run.props });
        start = end;
    }
    runs = std::move(next);
    normalize();
    touch();
    return {};
}

std::expected<Paragraph, DocError> Paragraph::split_off(uint64_t at)
{
    TRY(check(at));
    snap_runs();
    Paragraph second;
    size_t const h = placeholders_before(at);
    second.text = text.substr(at);
    text.erase(at);
    if (objects.size() >= h) {
        second.objects.assign(
            std::make_move_iterator(objects.begin() + std::ptrdiff_t(h)), std::make_move_iterator(objects.end()));
        objects.erase(objects.begin() + std::ptrdiff_t(h), objects.end());
    }
    std::vector<Run> staying;
    uint64_t start = 0;
    for (auto& run : runs) {
        uint64_t const end = saturating_add(start, run.len);
        if (end <= at) {
            staying.push_back(std::move(run));
        } else if (start >= at) {
            second.runs.push_back(std::move(run));
        } else {
            staying.push_back(Run { at - start, run.props });
            second.runs.push_back(Run { end - at, std::move(run.props) });
        }
        start = end;
    }
    runs = std::move(staying);
    second.props = props;
    second.section = std::move(section);
    section.reset();
    if (at > 0)
        second.mark = without_link(props_at(at));
    else
        second.mark = second.text.empty() ? without_link(mark) : mark;
    second.normalize();
    normalize();
    touch();
    return second;
}

void Paragraph::append(Paragraph other)
{
    // Both sides must cover their own text exactly, or the joined runs would format the
    // wrong bytes; for paragraphs in normal form this changes nothing.
    normalize();
    other.normalize();
    text += other.text;
    for (auto& run : other.runs)
        runs.push_back(std::move(run));
    for (auto& object : other.objects)
        objects.push_back(std::move(object));
    if (other.section)
        section = std::move(other.section);
    normalize();
    touch();
}

void Paragraph::snap_runs()
{
    uint64_t written = 0; // where the run ends as its lengths say
    uint64_t snapped = 0; // where the previous run ends after snapping
    size_t out = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        uint64_t const len = runs[i].len;
        bool const start_moved = snapped != written;
        written = saturating_add(written, len);
        uint64_t const end = snap_to_char_end(text, written);
        uint64_t const next_len = start_moved || end != written ? end - snapped : len;
        snapped = end;
        // A run that lay wholly inside one character has nothing left of its own.
        if (next_len == 0 && len != 0)
            continue;
        runs[i].len = next_len;
        if (out != i)
            runs[out] = std::move(runs[i]);
        ++out;
    }
    runs.erase(runs.begin() + std::ptrdiff_t(out), runs.end());
}

void Paragraph::normalize()
{
    std::vector<Run> kept;
    kept.reserve(runs.size());
    uint64_t written = 0; // where the run ends as its lengths say
    uint64_t p = 0; // where the kept runs end
    for (auto& run : runs) {
        written = saturating_add(written, run.len);
        uint64_t const end = std::min<uint64_t>(snap_to_char_end(text, written), text.size());
        if (end <= p)
            continue;
        if (!kept.empty() && kept.back().props == run.props)
            kept.back().len += end - p;
        else
            kept.push_back(Run { end - p, std::move(run.props) });
        p = end;
    }
    if (p < text.size()) {
        if (!kept.empty())
            kept.back().len += text.size() - p;
        else
            kept.push_back(Run { text.size(), mark });
    }
    runs = std::move(kept);
}

CharProps const& Paragraph::props_at(uint64_t at) const
{
    if (at == 0)
        return runs.empty() ? mark : runs.front().props;
    uint64_t start = 0;
    for (auto const& run : runs) {
        uint64_t const end = saturating_add(start, run.len);
        if (start < at && at <= end)
            return run.props;
        start = end;
    }
    return mark;
}

InlineObject const* Paragraph::object_at(uint64_t at) const
{
    if (!is_char_boundary(at) || at + 3 > text.size() || std::string_view(text).substr(at, 3) != kObjectPlaceholder)
        return nullptr;
    size_t const index = placeholders_before(at);
    return index < objects.size() ? &objects[index] : nullptr;
}

InlineObject* Paragraph::object_at_mut(uint64_t at)
{
    return const_cast<InlineObject*>(std::as_const(*this).object_at(at));
}

std::vector<uint64_t> Paragraph::object_offsets() const
{
    std::vector<uint64_t> out;
    for (size_t i = text.find(kObjectPlaceholder); i != std::string::npos; i = text.find(kObjectPlaceholder, i + 3))
        out.push_back(i);
    return out;
}

std::vector<std::pair<uint64_t, InlineObject const*>> Paragraph::objects_with_offsets() const
{
    std::vector<std::pair<uint64_t, InlineObject const*>> out;
    auto const offsets = object_offsets();
    for (size_t i = 0; i < offsets.size() && i < objects.size(); ++i)
        out.emplace_back(offsets[i], &objects[i]);
    return out;
}

std::vector<std::pair<ByteRange, CharProps const*>> Paragraph::run_ranges() const
{
    std::vector<std::pair<ByteRange, CharProps const*>> out;
    uint64_t start = 0;
    for (auto const& run : runs) {
        uint64_t const end = saturating_add(start, run.len);
        out.emplace_back(ByteRange { start, end }, &run.props);
        start = end;
    }
    return out;
}

std::vector<ByteRange> Paragraph::deleted_ranges() const
{
    std::vector<ByteRange> out;
    for (auto const& [range, props] : run_ranges())
        if (props->del)
            out.push_back(range);
    return out;
}

}
