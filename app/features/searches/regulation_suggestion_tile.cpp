#include "app/features/searches/regulation_suggestion_tile.h"

#include "app/features/searches/highlight.h"
#include "app/features/searches/highlighted_search_text.h"
#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/interaction.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/themed.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tessarin::searches {

namespace {

    // The status colours of a regulation: the same in both themes, so a dot reads alike
    // on every screen that shows one.
    QColor const inForce = QColor::fromRgb(0x22, 0xC5, 0x5E);
    QColor const revoked = QColor::fromRgb(0xEF, 0x44, 0x44);
    QColor const amended = QColor::fromRgb(0xEA, 0xB3, 0x08);

    class Chevron : public QWidget {
    public:
        explicit Chevron(QWidget* parent)
            : QWidget(parent)
        {
            setFixedSize(18, 18);
            ui::followTheme(this, [this] { update(); });
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            theme::paintGlyph(painter, rect(), theme::Glyph::chevronRight, theme::currentTheme().mutedText(), 18);
        }
    };

    QString joinedNonEmpty(QStringList const& parts, QString const& separator)
    {
        QStringList kept;
        for (auto const& part : parts)
            if (!part.isEmpty())
                kept.append(part);
        return kept.join(separator);
    }

} // namespace

QString validityText(bool isValid, bool isChanged)
{
    if (!isValid)
        return QStringLiteral("Dicabut");
    return isChanged ? QStringLiteral("Berlaku, Diubah") : QStringLiteral("Berlaku");
}

SuggestionRowTexts suggestionRowTexts(SearchRegulations const& r, QString const& query, bool showDescription)
{
    SuggestionRowTexts t;
    QString abbr = r.abbr.trimmed();
    QString regType = r.regType.trimmed();
    t.abbrPlain = !abbr.isEmpty() ? abbr : !regType.isEmpty() ? regType : QStringLiteral("Peraturan");
    QString abbrHighlight = r.abbrHighlight.trimmed();
    t.abbrMarked
        = abbrHighlight.contains(QStringLiteral("<mark>")) ? abbrHighlight : highlightMatches(t.abbrPlain, query);

    QString titleOnly = r.titleOnly.trimmed();
    t.titlePlain = !titleOnly.isEmpty() ? titleOnly : titleOnlyFallback(r);
    QString candidate = r.titleOnlyHighlight.trimmed().isEmpty() ? r.titleHighlight : r.titleOnlyHighlight;
    t.titleMarked = resolveTitleHighlight(candidate, query, t.titlePlain);

    if (showDescription) {
        QString description = r.description.trimmed();
        t.descriptionPlain = !description.isEmpty()
            ? description
            : joinedNonEmpty({ r.theme.trimmed(), r.entity.trimmed() }, QStringLiteral(" • "));
        QString marked = r.descriptionHighlight.trimmed();
        t.descriptionMarked = marked.isEmpty() ? t.descriptionPlain : marked;
    }
    return t;
}

ValidityDot::ValidityDot(bool isValid, bool isChanged, double diameter, double changedOffset, QWidget* parent)
    : QWidget(parent)
    , m_isValid(isValid)
    , m_isChanged(isChanged)
    , m_diameter(diameter)
    , m_changedOffset(changedOffset)
{
    setAccessibleName(validityText(isValid, isChanged));
    setFixedSize(sizeHint());
}

QSize ValidityDot::sizeHint() const
{
    int const width = int(std::ceil(m_diameter + std::abs(m_changedOffset)));
    return QSize(width, int(std::ceil(m_diameter)));
}

void ValidityDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A negative offset puts the amended mark on the left of the main dot.
    double const mainX = m_changedOffset < 0 ? -m_changedOffset : 0;
    if (m_isValid && m_isChanged) {
        painter.setBrush(amended);
        painter.drawEllipse(QRectF(mainX + m_changedOffset, 0, m_diameter, m_diameter));
    }
    painter.setBrush(m_isValid ? inForce : revoked);
    painter.drawEllipse(QRectF(mainX, 0, m_diameter, m_diameter));
}

RegulationSuggestionTile::RegulationSuggestionTile(
    SearchRegulations regulation, bool showDescription, QString query, QWidget* parent)
    : QWidget(parent)
    , m_regulation(std::move(regulation))
{
    SuggestionRowTexts const texts = suggestionRowTexts(m_regulation, query, showDescription);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    auto* dot = new ValidityDot(m_regulation.isValid, m_regulation.isChanged, 8, -4, this);
    auto* dotColumn = new QVBoxLayout;
    dotColumn->setContentsMargins(0, 0, 0, 0);
    row->addLayout(dotColumn);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    // Regular weights throughout, so the semi-bold marked words stand out on every line.
    theme::TextStyle const abbrStyle = theme::bodyMediumTextStyle();
    theme::TextStyle const lighter = theme::captionMediumTextStyle();
    theme::TextStyle const small = theme::captionMediumTextStyle().with(12, std::nullopt, 1.45);
    m_abbr = new HighlightedSearchText(texts.abbrPlain, texts.abbrMarked, abbrStyle, std::nullopt, 1, this);
    m_title = new HighlightedSearchText(texts.titlePlain, texts.titleMarked, lighter, std::nullopt, 2, this);
    column->addWidget(m_abbr);
    column->addWidget(m_title);
    if (!texts.descriptionPlain.isEmpty()) {
        m_description
            = new HighlightedSearchText(texts.descriptionPlain, texts.descriptionMarked, small, std::nullopt, 2, this);
        column->addWidget(m_description);
    }
    row->addLayout(column, 1);
    row->addWidget(new Chevron(this), 0, Qt::AlignVCenter);

    // The title and description lines are lighter than the abbreviation; they follow the theme.
    ui::followTheme(this, [this] {
        QColor const muted = theme::currentTheme().mutedText();
        QColor const ink = theme::currentTheme().scheme.onSurface;
        m_abbr->setColor(ink);
        m_title->setColor(muted);
        if (m_description)
            m_description->setColor(muted);
    });
    // The dot sits on the middle of the abbreviation line.
    dotColumn->addSpacing(std::max(0, (m_abbr->minimumSizeHint().height() - dot->height()) / 2));
    dotColumn->addWidget(dot);
    dotColumn->addStretch(1);
}

RegulationValidationIcon::RegulationValidationIcon(
    std::optional<bool> isValid, std::optional<bool> isChanged, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!isValid && !isChanged) {
        setFixedSize(0, 0);
        return;
    }
    bool const valid = isValid.value_or(false);
    row->addWidget(new ValidityDot(valid, isChanged.value_or(false), 6, 2, this), 0, Qt::AlignVCenter);
    row->addSpacing(theme::spaceWidth);
}

} // namespace tessarin::searches
