#include "engine/doc/section/bib_source.h"

namespace vellomar::doc {

namespace {

    std::string_view trimmed(std::string_view s)
    {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        return s;
    }

    std::vector<std::string> words(std::string_view s)
    {
        std::vector<std::string> out;
        size_t i = 0;
        while (i < s.size()) {
            size_t const start = s.find_first_not_of(" \t", i);
            if (start == std::string_view::npos)
                break;
            size_t end = s.find_first_of(" \t", start);
            if (end == std::string_view::npos)
                end = s.size();
            out.emplace_back(s.substr(start, end - start));
            i = end;
        }
        return out;
    }

}

std::vector<Person> parse_name_list(std::string_view text)
{
    std::vector<Person> persons;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view const entry = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (entry.empty())
            continue;
        Person person;
        if (size_t comma = entry.find(','); comma != std::string_view::npos) {
            person.family = std::string(trimmed(entry.substr(0, comma)));
            person.given = words(entry.substr(comma + 1));
        } else if (size_t space = entry.find_last_of(" \t"); space != std::string_view::npos) {
            person.family = std::string(entry.substr(space + 1));
            person.given = words(entry.substr(0, space));
        } else {
            person.family = std::string(entry);
        }
        persons.push_back(std::move(person));
    }
    return persons;
}

std::string author_key(Source const& source)
{
    if (auto corporate = trimmed(source.corporate); !corporate.empty())
        return collate::lower_composed(corporate);
    auto persons = parse_name_list(source.author);
    if (!persons.empty())
        return collate::lower_composed(persons.front().family);
    return collate::lower_composed(source.title);
}

SortKey author_sort_key(Source const& source, std::optional<std::string_view> lang)
{
    return collate::sort_key(author_key(source), lang);
}

SortKey title_sort_key(Source const& source, std::optional<std::string_view> lang)
{
    return collate::sort_key(source.title, lang);
}

}
