#include "app/shared/ui/elided_text.h"

#include "app/shared/theme/theme_controller.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace tessarin::ui {

ElidedText::ElidedText(QString text, theme::TextStyle style, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_style(std::move(style))
    , m_maxLines(maxLines)
    , m_color(m_style.color)
{
    setFont(theme::fontFor(m_style));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(m_text);
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this,
        qOverload<>(&QWidget::update));
}

void ElidedText::setText(QString text)
{
    m_text = std::move(text);
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

void ElidedText::setMaxLines(int maxLines)
{
    m_maxLines = maxLines;
    updateGeometry();
    update();
}

void ElidedText::setColor(QColor colour)
{
    m_color = colour;
    update();
}

void ElidedText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

int ElidedText::lineHeight() const
{
    return int(std::ceil(std::max(m_style.lineHeight(), double(fontMetrics().height() - 2))));
}

ElidedText::Lines ElidedText::layoutFor(int width) const
{
    Lines result;
    if (width <= 0)
        return result;
    QFontMetrics const metrics(font());
    QStringList const paragraphs = m_text.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs.at(p), font());
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            QString const piece = paragraphs.at(p).mid(line.textStart(), line.textLength());
            if (m_maxLines > 0 && result.lines.size() == m_maxLines - 1) {
                // The last allowed line takes the rest of the text, cut with an ellipsis.
                QString rest = paragraphs.at(p).mid(line.textStart());
                bool const more = layout.createLine().isValid() || p + 1 < paragraphs.size();
                QString const cut = metrics.elidedText(rest, Qt::ElideRight, width);
                result.elided = more || cut != rest;
                if (more && cut == rest)
                    result.lines << metrics.elidedText(rest + QStringLiteral("…"), Qt::ElideRight, width);
                else
                    result.lines << cut;
                layout.endLayout();
                return result;
            }
            result.lines << piece.trimmed();
        }
        layout.endLayout();
    }
    return result;
}

bool ElidedText::isElided() const { return layoutFor(width()).elided; }

QSize ElidedText::sizeHint() const
{
    int const width = std::min(fontMetrics().horizontalAdvance(m_text) + 2, 480);
    return QSize(width, heightForWidth(width));
}

QSize ElidedText::minimumSizeHint() const { return QSize(0, lineHeight()); }

int ElidedText::heightForWidth(int width) const
{
    return std::max<qsizetype>(1, layoutFor(width).lines.size()) * lineHeight();
}

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color.value_or(theme::currentTheme().scheme.onSurface));
    int const step = lineHeight();
    Lines const lines = layoutFor(width());
    // A box taller than the text (a row that stretches it) centres the text in it.
    int const top = std::max(0, (height() - int(lines.lines.size()) * step) / 2);
    for (int i = 0; i < lines.lines.size(); ++i)
        painter.drawText(
            QRect(0, top + i * step, width(), step), int(m_alignment | Qt::AlignVCenter), lines.lines.at(i));
}

} // namespace tessarin::ui
