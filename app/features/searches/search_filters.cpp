#include "app/features/searches/search_filters.h"

#include <QHash>

namespace tessarin::searches {

namespace {

    // Characters that separate or group values in the filter syntax. A value holding one of
    // them would be read as several values or as an operator, so such a value is written
    // as a backtick-quoted literal, which the syntax reads as one value.
    bool needsQuoting(QString const& value)
    {
        static QString const special = QStringLiteral(",[]&|:()`");
        for (QChar c : value)
            if (special.contains(c))
                return true;
        return false;
    }

    QString escape(QString const& value)
    {
        QString out = value;
        out.replace(u'\\', QStringLiteral("\\\\"));
        out.replace(u'"', QStringLiteral("\\\""));
        if (needsQuoting(value)) {
            out.replace(u'`', QStringLiteral("\\`"));
            return u'`' + out + u'`';
        }
        return out;
    }

    void addFlag(QStringList& clauses, char const* field, TriStateBool flag)
    {
        if (flag != TriStateBool::any)
            clauses.append(QLatin1String(field) + QStringLiteral(":=")
                + (flag == TriStateBool::yes ? QStringLiteral("true") : QStringLiteral("false")));
    }

    void addList(QStringList& clauses, char const* field, QStringList const& values)
    {
        if (values.isEmpty())
            return;
        QString head = QLatin1String(field) + QStringLiteral(":=");
        if (values.size() == 1) {
            clauses.append(head + escape(values.front()));
            return;
        }
        QStringList escaped;
        for (auto const& value : values)
            escaped.append(escape(value));
        clauses.append(head + u'[' + escaped.join(u',') + u']');
    }

} // namespace

QString wireName(AppSearchMode mode)
{
    switch (mode) {
    case AppSearchMode::fullText:
        return QStringLiteral("full_text");
    case AppSearchMode::hybrid:
        return QStringLiteral("hybrid");
    case AppSearchMode::semantic:
        return QStringLiteral("semantic");
    }
    return {};
}

QString label(AppSearchMode mode)
{
    switch (mode) {
    case AppSearchMode::fullText:
        return QStringLiteral("Keyword");
    case AppSearchMode::hybrid:
        return QStringLiteral("Hybrid");
    case AppSearchMode::semantic:
        return QStringLiteral("Semantic");
    }
    return {};
}

QString helper(AppSearchMode mode)
{
    switch (mode) {
    case AppSearchMode::fullText:
        return QStringLiteral("Exact keyword match.");
    case AppSearchMode::hybrid:
        return QStringLiteral("Keyword + meaning (vectors, login required).");
    case AppSearchMode::semantic:
        return QStringLiteral("Meaning-based (vectors, login required).");
    }
    return {};
}

SearchFilters SearchFilters::copyWith(SearchFiltersEdit const& edit) const
{
    SearchFilters next = *this;
    next.validity = edit.validity.value_or(validity);
    next.changed = edit.changed.value_or(changed);
    next.national = edit.national.value_or(national);
    next.featured = edit.featured.value_or(featured);
    if (edit.regTypes)
        next.regTypes = *edit.regTypes;
    if (edit.entities)
        next.entities = *edit.entities;
    if (edit.themes)
        next.themes = *edit.themes;
    if (edit.yearFrom)
        next.yearFrom = edit.yearFrom;
    if (edit.yearTo)
        next.yearTo = edit.yearTo;
    if (edit.resetYearFrom)
        next.yearFrom.reset();
    if (edit.resetYearTo)
        next.yearTo.reset();
    return next;
}

bool SearchFilters::hasAny() const
{
    return validity != TriStateBool::any || changed != TriStateBool::any || national != TriStateBool::any
        || featured != TriStateBool::any || !regTypes.isEmpty() || !entities.isEmpty() || !themes.isEmpty() || yearFrom
        || yearTo;
}

QString SearchFilters::toFilterBy() const
{
    QStringList clauses;
    addFlag(clauses, "is_valid", validity);
    addFlag(clauses, "is_changed", changed);
    addFlag(clauses, "is_national_regulation", national);
    addFlag(clauses, "is_featured", featured);
    addList(clauses, "reg_type", regTypes);
    addList(clauses, "entity", entities);
    addList(clauses, "theme", themes);
    if (yearFrom && yearTo)
        clauses.append(QStringLiteral("year:[%1,%2]").arg(*yearFrom).arg(*yearTo));
    else if (yearFrom)
        clauses.append(QStringLiteral("year:>=%1").arg(*yearFrom));
    else if (yearTo)
        clauses.append(QStringLiteral("year:<=%1").arg(*yearTo));
    return clauses.join(QStringLiteral(" && "));
}

std::size_t qHashValue(SearchFilters const& f)
{
    std::size_t seed = 0;
    seed = qHashMulti(seed, int(f.validity), int(f.changed), int(f.national), int(f.featured));
    seed = qHashMulti(seed, f.regTypes, f.entities, f.themes);
    seed = qHashMulti(seed, f.yearFrom.has_value(), f.yearFrom.value_or(0), f.yearTo.has_value(), f.yearTo.value_or(0));
    return seed;
}

} // namespace tessarin::searches
