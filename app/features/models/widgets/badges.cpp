#include "app/features/models/widgets/badges.h"

#include "app/features/models/provider_presets.h"

#include <QFontDatabase>
#include <QPainterPath>

namespace tessarin::models {

namespace {

    constexpr char const* iconFamily = "Material Icons";

    bool hasIconFont()
    {
        static bool const present = QFontDatabase::families().contains(QString::fromLatin1(iconFamily));
        return present;
    }

    QColor withAlpha(QColor color, qreal alpha)
    {
        color.setAlphaF(alpha);
        return color;
    }

    void roundedSquare(QPainter& painter, QRectF const& rect, QColor const& fill, QColor const& border)
    {
        auto const r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, rect.width() * 0.28, rect.height() * 0.28);
        painter.fillPath(path, fill);
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }

    QFont tagFont(QFont font)
    {
        font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.72));
        font.setBold(true);
        return font;
    }

} // namespace

bool isDarkPalette(QPalette const& palette) { return palette.color(QPalette::Window).lightness() < 128; }

void paintProviderIcon(QPainter& painter, QRectF const& rect, QString const& providerKey, QPalette const& palette)
{
    auto const& brand = ProviderBrand::brandForKey(providerKey);
    QColor const color = isDarkPalette(palette) && brand.darkColor ? *brand.darkColor : brand.color;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    roundedSquare(painter, rect, withAlpha(color, 0.12), withAlpha(color, 0.30));
    // Logo files are not shipped: every brand shows its glyph, or its initial without the
    // icon font.
    QFont font = painter.font();
    QString text = brand.name.left(1);
    if (hasIconFont()) {
        font = QFont(QString::fromLatin1(iconFamily));
        text = QString(brand.glyph);
    } else {
        font.setBold(true);
    }
    font.setPixelSize(std::max(6, int(rect.height() * 0.56)));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

void paintAllProvidersIcon(QPainter& painter, QRectF const& rect, QPalette const& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    roundedSquare(painter, rect, palette.color(QPalette::AlternateBase), palette.color(QPalette::Mid));
    // A grid of apps, drawn: three by three small squares.
    qreal const grid = rect.width() * 0.55;
    qreal const cell = grid / 5;
    QPointF const origin = rect.center() - QPointF(grid / 2, grid / 2);
    QColor const muted = palette.color(QPalette::PlaceholderText);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fillRect(QRectF(origin + QPointF(column * 2 * cell, row * 2 * cell), QSizeF(cell, cell)), muted);
    painter.restore();
}

QString tagText(TagKind kind, QString const& label)
{
    switch (kind) {
    case TagKind::free:
        return QStringLiteral("FREE");
    case TagKind::vision:
        return QStringLiteral("◉ VISION");
    case TagKind::text:
        return QStringLiteral("T TEXT");
    case TagKind::auth:
        break;
    }
    return label.toUpper();
}

QColor tagBackground(TagKind kind, QPalette const& palette)
{
    bool const dark = isDarkPalette(palette);
    switch (kind) {
    case TagKind::free:
        return dark ? QColor(0x1f4d3a) : QColor(0xd4f3e2);
    case TagKind::vision:
        return withAlpha(palette.color(QPalette::Highlight), dark ? 0.45 : 0.2);
    case TagKind::text:
        return palette.color(QPalette::AlternateBase);
    case TagKind::auth:
        return dark ? QColor(0x3c3a5a) : QColor(0xe4e1f7);
    }
    return palette.color(QPalette::AlternateBase);
}

QColor tagForeground(TagKind kind, QPalette const& palette)
{
    if (kind == TagKind::text)
        return palette.color(QPalette::PlaceholderText);
    return palette.color(QPalette::Text);
}

QSizeF tagSize(QString const& text, QFont font)
{
    QFontMetricsF const metrics(tagFont(std::move(font)));
    return { metrics.horizontalAdvance(text) + 10, metrics.height() + 2 };
}

qreal paintTag(QPainter& painter, QPointF const& topLeft, QString const& text, QColor const& background,
    QColor const& foreground, QFont font)
{
    auto const size = tagSize(text, font);
    QRectF const rect(topLeft, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, 4, 4);
    painter.fillPath(path, background);
    painter.setPen(foreground);
    painter.setFont(tagFont(std::move(font)));
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
    return size.width();
}

ProviderIcon::ProviderIcon(QString providerKey, int size, QWidget* parent)
    : QWidget(parent)
    , m_providerKey(std::move(providerKey))
    , m_size(size)
{
    setFixedSize(size, size);
    setAccessibleName(ProviderBrand::brandForKey(m_providerKey).name + QStringLiteral(" provider"));
}

void ProviderIcon::setProviderKey(QString providerKey)
{
    m_providerKey = std::move(providerKey);
    setAccessibleName(ProviderBrand::brandForKey(m_providerKey).name + QStringLiteral(" provider"));
    update();
}

void ProviderIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintProviderIcon(painter, QRectF(rect()), m_providerKey, palette());
}

AllProvidersIcon::AllProvidersIcon(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
}

void AllProvidersIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAllProvidersIcon(painter, QRectF(rect()), palette());
}

ModelTag::ModelTag(TagKind kind, QString label, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_label(std::move(label))
{
    setFixedSize(sizeHint());
}

QSize ModelTag::sizeHint() const { return tagSize(tagText(m_kind, m_label), font()).toSize() + QSize(1, 1); }

void ModelTag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTag(painter, QPointF(0, 0), tagText(m_kind, m_label), tagBackground(m_kind, palette()),
        tagForeground(m_kind, palette()), font());
}

} // namespace tessarin::models
