#include "app/core/routing/location_rules.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace tessarin::routing {

namespace {

    struct SplitLocation {
        QString path;
        QString rest; // "?query#fragment" exactly as given, possibly empty
        QString query() const
        {
            QString q = rest;
            qsizetype const hash = q.indexOf(u'#');
            if (hash >= 0)
                q.truncate(hash);
            return q; // with its leading "?" or empty
        }
    };

    SplitLocation split(QString const& location)
    {
        qsizetype const cut = [&] {
            qsizetype const q = location.indexOf(u'?');
            qsizetype const h = location.indexOf(u'#');
            if (q < 0)
                return h;
            if (h < 0)
                return q;
            return std::min(q, h);
        }();
        if (cut < 0)
            return { location, {} };
        return { location.left(cut), location.mid(cut) };
    }

    QString normalisedPath(QString path)
    {
        if (path.isEmpty())
            return QStringLiteral("/");
        if (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        return path;
    }

    std::optional<int> wholeNumber(QString const& text)
    {
        bool ok = false;
        int const value = text.trimmed().toInt(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }

}

QString docsDocumentPath(QString const& documentId)
{
    return QStringLiteral("/docs/") + QString::fromLatin1(QUrl::toPercentEncoding(documentId));
}

bool isDocsDocumentPath(QString const& path)
{
    if (path == QLatin1String("/docs/notes") || path == QLatin1String("/docs/notes/"))
        return false;
    if (!path.startsWith(QLatin1String("/docs/")))
        return false;
    QString const rest = path.mid(6);
    return !rest.isEmpty() && !rest.contains(u'/');
}

QList<int> parseSelections(QString const& text)
{
    QList<int> pages;
    if (text.trimmed().isEmpty())
        return pages;
    static QRegularExpression const separators(QStringLiteral("[,;\\s]+"));
    for (QString const& piece : text.split(separators, Qt::SkipEmptyParts)) {
        if (pages.size() >= kMaxSelections)
            break;
        if (piece.contains(u'-')) {
            QStringList const parts = piece.split(u'-');
            if (parts.size() != 2)
                continue;
            auto const a = wholeNumber(parts[0]);
            auto const b = wholeNumber(parts[1]);
            if (!a || !b || *b < *a || parts[0].trimmed().isEmpty())
                continue;
            for (qint64 page = *a; page <= *b && pages.size() < kMaxSelections; ++page)
                pages.append(int(page));
        } else if (auto const page = wholeNumber(piece)) {
            pages.append(*page);
        }
    }
    return pages;
}

std::optional<QString> redirectLegacyReadRoute(QString const& location)
{
    SplitLocation const loc = split(location);
    QString const& path = loc.path;
    if (path == QLatin1String("/read") || path == QLatin1String("/read/"))
        return QStringLiteral("/docs") + loc.rest;
    if (path.startsWith(QLatin1String("/read/document/"))) {
        QString const rest = path.mid(QLatin1String("/read/document/").size());
        if (rest.isEmpty())
            return QStringLiteral("/docs") + loc.rest;
        // The rest arrives percent-encoded; decode it once so it is not encoded twice.
        return docsDocumentPath(QUrl::fromPercentEncoding(rest.toUtf8())) + loc.rest;
    }
    if (path.startsWith(QLatin1String("/read/regulation/"))) {
        QString const rest = path.mid(QLatin1String("/read/regulation/").size());
        if (rest.isEmpty())
            return QStringLiteral("/docs") + loc.rest;
        return QStringLiteral("/docs/regulation/") + rest + loc.rest;
    }
    if (path.startsWith(QLatin1String("/read/")))
        return QStringLiteral("/docs") + path.mid(5) + loc.rest;
    return std::nullopt;
}

std::optional<QString> redirectLegacyNotesRoute(QString const& location)
{
    SplitLocation const loc = split(location);
    if (loc.path == QLatin1String("/notes") || loc.path.startsWith(QLatin1String("/notes/")))
        return QStringLiteral("/docs/notes") + loc.query();
    return std::nullopt;
}

std::optional<QString> redirectRemovedLibraryRoute(QString const& location)
{
    SplitLocation const loc = split(location);
    if (loc.path == QLatin1String("/library") || loc.path.startsWith(QLatin1String("/library/")))
        return QStringLiteral("/");
    return std::nullopt;
}

std::optional<QString> resolveOnboardingRedirect(bool completed, QString const& location)
{
    SplitLocation const loc = split(location);
    QString const path = normalisedPath(loc.path);
    bool const onboarding = path == QLatin1String("/onboarding");
    QUrlQuery const query(loc.query().mid(1));
    QString const mode = query.queryItemValue(QStringLiteral("mode"), QUrl::FullyDecoded);
    bool const replayOrResume = mode == QLatin1String("replay") || mode == QLatin1String("resume");
    if (completed)
        return onboarding && !replayOrResume ? std::optional(QStringLiteral("/")) : std::nullopt;

    static QStringList const open { QStringLiteral("/onboarding"), QStringLiteral("/login"), QStringLiteral("/signup"),
        QStringLiteral("/verify-email"), QStringLiteral("/logout-confirmation") };
    if (open.contains(path))
        return std::nullopt;
    QString const full = loc.path + loc.query();
    if (full.isEmpty() || full == QLatin1String("/"))
        return QStringLiteral("/onboarding");
    return QStringLiteral("/onboarding?next=") + QString::fromLatin1(QUrl::toPercentEncoding(full));
}

QString safeOnboardingNext(std::optional<QString> const& next, QString const& fallback)
{
    if (!next)
        return fallback;
    QString const trimmed = next->trimmed();
    if (trimmed.isEmpty() || !trimmed.startsWith(u'/') || trimmed.startsWith(QLatin1String("//")))
        return fallback;
    QUrl const url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || !url.scheme().isEmpty() || !url.authority().isEmpty())
        return fallback;
    if (normalisedPath(split(trimmed).path) == QLatin1String("/onboarding"))
        return fallback;
    return trimmed;
}

std::optional<QString> redirectToDefaultChild(QString const& routePath, QString const& location, QString const& child)
{
    if (normalisedPath(split(location).path) == routePath)
        return routePath + QStringLiteral("/") + child;
    return std::nullopt;
}

std::optional<QString> appRedirect(bool onboardingCompleted, QString const& location)
{
    auto const r1 = redirectLegacyReadRoute(location);
    QString current = r1.value_or(location);
    auto const r2 = redirectLegacyNotesRoute(current);
    if (r2)
        current = *r2;
    auto const r3 = redirectRemovedLibraryRoute(current);
    std::optional<QString> const legacy = r3 ? r3 : r2 ? r2 : r1;
    if (legacy)
        current = *legacy;
    if (auto const onboarding = resolveOnboardingRedirect(onboardingCompleted, current))
        return onboarding;
    return legacy;
}

}
