#include "app/shared/theme/fonts.h"

#include "app/shared/theme/text_styles.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace tessarin::theme {

namespace {

    // Installed family names that can stand for each style family, best first.
    QStringList const& proportionalStandIns()
    {
        static QStringList const names { QStringLiteral("Geist"), QStringLiteral("Inter"),
            QStringLiteral("DejaVu Sans") };
        return names;
    }

    QStringList const& monoStandIns()
    {
        static QStringList const names { QStringLiteral("Geist Mono"), QStringLiteral("JetBrains Mono"),
            QStringLiteral("DejaVu Sans Mono") };
        return names;
    }

    QStringList installed(QStringList const& names)
    {
        QStringList present;
        QStringList const families = QFontDatabase::families();
        for (QString const& name : names)
            if (families.contains(name, Qt::CaseInsensitive))
                present << name;
        return present;
    }

} // namespace

void setUpAppFonts()
{
    // "Geist" itself is found directly when installed; the substitutions only matter when it
    // is not.
    QFont::insertSubstitutions(QString::fromLatin1(kGeist), installed(proportionalStandIns()));
    QFont::insertSubstitutions(QString::fromLatin1(kGeistMono), installed(monoStandIns()));
    QFont::insertSubstitutions(
        QStringLiteral("system-ui"), { QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() });
    QFont::insertSubstitutions(
        QStringLiteral("monospace"), { QFontDatabase::systemFont(QFontDatabase::FixedFont).family() });
}

QString resolvedFamily(QString const& family)
{
    TextStyle style;
    style.family = family;
    return QFontInfo(fontFor(style)).family();
}

} // namespace tessarin::theme
