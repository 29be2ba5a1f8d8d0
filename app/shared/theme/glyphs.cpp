#include "app/shared/theme/glyphs.h"

#include "app/shared/theme/fonts.h"

#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>

namespace tessarin::theme {

namespace {

    class GlyphIconEngine final : public QIconEngine {
    public:
        GlyphIconEngine(Glyph glyph, QColor colour)
            : m_glyph(glyph)
            , m_colour(std::move(colour))
        {
        }

        void paint(QPainter* painter, QRect const& rect, QIcon::Mode mode, QIcon::State) override
        {
            QColor colour = m_colour;
            if (mode == QIcon::Disabled)
                colour.setAlphaF(colour.alphaF() * 0.38);
            paintGlyph(*painter, rect, m_glyph, colour, std::min(rect.width(), rect.height()));
        }

        QPixmap pixmap(QSize const& size, QIcon::Mode mode, QIcon::State state) override
        {
            QPixmap pixmap(size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(), size), mode, state);
            return pixmap;
        }

        QIconEngine* clone() const override { return new GlyphIconEngine(m_glyph, m_colour); }

    private:
        Glyph m_glyph;
        QColor m_colour;
    };

} // namespace

bool glyphFontAvailable()
{
    static bool const available = QFontDatabase::families().contains(QString::fromLatin1(kIconFamily));
    return available;
}

void paintGlyph(QPainter& painter, QRectF const& rect, Glyph glyph, QColor const& colour, double size)
{
    if (!glyphFontAvailable() || size <= 0)
        return;
    QFont font(QString::fromLatin1(kIconFamily));
    font.setPixelSize(std::max(1, static_cast<int>(size)));
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, QString(QChar(static_cast<char16_t>(glyph))));
    painter.restore();
}

QIcon glyphIcon(Glyph glyph, QColor const& colour) { return QIcon(new GlyphIconEngine(glyph, colour)); }

} // namespace tessarin::theme
