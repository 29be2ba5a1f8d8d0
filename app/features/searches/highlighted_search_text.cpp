#include "app/features/searches/highlighted_search_text.h"

#include "app/shared/theme/color_scheme.h"
#include "app/shared/theme/theme_controller.h"

#include <QCache>
#include <QPainter>

#include <cmath>

namespace tessarin::searches {

namespace {

    QString const ellipsis = QStringLiteral("…");

    // Rows are rebuilt often while a result list scrolls or a query is typed; splitting the
    // same source again each time is wasted work.
    std::vector<TextSpan> spansOf(QString const& text, QString const& highlighted)
    {
        static QCache<QString, std::vector<TextSpan>> cache(512);
        QString const source = highlighted.trimmed().isEmpty() ? text : highlighted;
        if (auto* hit = cache.object(source))
            return *hit;
        std::vector<TextSpan> spans;
        if (source.contains(QStringLiteral("<mark>")))
            spans = markedSpans(source);
        else if (QString plain = stripMarkTags(source); !plain.isEmpty())
            spans.push_back({ plain, false });
        cache.insert(source, new std::vector<TextSpan>(spans));
        return spans;
    }

} // namespace

HighlightedSearchText::HighlightedSearchText(QString text, QString highlighted, theme::TextStyle style,
    std::optional<QColor> highlightColor, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_style(std::move(style))
    , m_highlightColor(highlightColor)
    , m_maxLines(maxLines)
{
    setFont(theme::fontFor(m_style));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this,
        qOverload<>(&QWidget::update));
    setTexts(std::move(text), std::move(highlighted));
}

void HighlightedSearchText::setTexts(QString text, QString highlighted)
{
    m_spans = spansOf(text, highlighted);
    m_plain.clear();
    for (auto const& span : m_spans)
        m_plain += span.text;
    setAccessibleName(m_plain);
    updateGeometry();
    update();
}

void HighlightedSearchText::setColor(QColor colour)
{
    m_color = colour;
    update();
}

QString HighlightedSearchText::plainText() const { return m_plain; }

int HighlightedSearchText::lineHeight() const
{
    return int(std::ceil(std::max(m_style.lineHeight(), double(fontMetrics().height()))));
}

QList<QTextLayout::FormatRange> HighlightedSearchText::formatsFrom(int start, int length) const
{
    QList<QTextLayout::FormatRange> ranges;
    int at = 0;
    for (auto const& span : m_spans) {
        int const spanStart = at;
        int const spanEnd = at + int(span.text.size());
        at = spanEnd;
        if (!span.marked)
            continue;
        int const from = std::max(spanStart, start);
        int const to = std::min(spanEnd, start + length);
        if (from >= to)
            continue;
        QTextLayout::FormatRange range;
        range.start = from - start;
        range.length = to - from;
        range.format.setFontWeight(600);
        if (m_highlightColor)
            range.format.setBackground(theme::withOpacity(*m_highlightColor, 38));
        ranges.append(range);
    }
    return ranges;
}

HighlightedSearchText::Laid HighlightedSearchText::layoutFor(int width) const
{
    Laid laid;
    if (width <= 0 || m_plain.isEmpty())
        return laid;
    // Line breaks of the source are shown as spaces: a row's lines are the widget's own.
    QString const flat = QString(m_plain).replace(u'\n', u' ');
    QTextLayout layout(flat, font());
    layout.setFormats(formatsFrom(0, int(flat.size())));
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        laid.starts.push_back(line.textStart());
        laid.lines.push_back(flat.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    if (m_maxLines <= 0 || int(laid.lines.size()) <= m_maxLines)
        return laid;

    // The last allowed line takes the rest of the text, cut so that it fits with an ellipsis.
    laid.lines.resize(m_maxLines);
    laid.starts.resize(m_maxLines);
    laid.elided = true;
    int const start = laid.starts.back();
    QString rest = flat.mid(start);
    auto fits = [&](int length) {
        QTextLayout probe(rest.left(length).trimmed() + ellipsis, font());
        probe.setFormats(formatsFrom(start, length));
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLineWidth(1e6);
        probe.endLayout();
        return line.naturalTextWidth() <= width;
    };
    int low = 0;
    int high = int(rest.size());
    while (low < high) {
        int mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    laid.lines.back() = rest.left(low).trimmed() + ellipsis;
    return laid;
}

bool HighlightedSearchText::isElided() const { return layoutFor(width()).elided; }

QSize HighlightedSearchText::sizeHint() const
{
    int const width = std::min(fontMetrics().horizontalAdvance(m_plain) + 2, 480);
    return QSize(width, heightForWidth(width));
}

QSize HighlightedSearchText::minimumSizeHint() const { return QSize(0, lineHeight()); }

int HighlightedSearchText::heightForWidth(int width) const
{
    return int(std::max<std::size_t>(1, layoutFor(width).lines.size())) * lineHeight();
}

void HighlightedSearchText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_color.value_or(m_style.color.value_or(theme::currentTheme().scheme.onSurface)));
    Laid const laid = layoutFor(width());
    int const step = lineHeight();
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        QTextLayout line(laid.lines[i], font());
        line.setFormats(formatsFrom(laid.starts[i], int(laid.lines[i].size())));
        line.beginLayout();
        QTextLine text = line.createLine();
        text.setLineWidth(1e6);
        line.endLayout();
        double const top = double(i) * step + (step - text.height()) / 2;
        line.draw(&painter, QPointF(0, top));
    }
}

} // namespace tessarin::searches
