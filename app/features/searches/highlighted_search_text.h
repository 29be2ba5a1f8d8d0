#pragma once

// Text whose matched words arrive wrapped in "<mark>" and "</mark>", drawn with the marked
// words semi-bold and cut to a number of lines with an ellipsis. Server text is never given
// to a rich-text label: it is split into spans here and drawn as plain text with formats, so
// tags other than the mark are shown as the characters they are.

#include "app/features/searches/highlight.h"
#include "app/shared/theme/text_styles.h"

#include <QTextLayout>
#include <QWidget>

#include <optional>

namespace tessarin::searches {

class HighlightedSearchText : public QWidget {
    Q_OBJECT

public:
    HighlightedSearchText(QString text, QString highlighted, theme::TextStyle style,
        std::optional<QColor> highlightColor = std::nullopt, int maxLines = 1, QWidget* parent = nullptr);

    void setTexts(QString text, QString highlighted);
    void setColor(QColor colour);
    // The spans drawn: the highlighted source when it is not blank, else the text.
    std::vector<TextSpan> const& spans() const { return m_spans; }
    QString plainText() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Laid {
        std::vector<QString> lines; // the text of each line, the last one cut when elided
        std::vector<int> starts; // where each line starts in the plain text
        bool elided = false;
    };
    Laid layoutFor(int width) const;
    QList<QTextLayout::FormatRange> formatsFrom(int start, int length) const;
    int lineHeight() const;

    theme::TextStyle m_style;
    std::optional<QColor> m_color;
    std::optional<QColor> m_highlightColor;
    int m_maxLines;
    std::vector<TextSpan> m_spans;
    QString m_plain;
};

} // namespace tessarin::searches
