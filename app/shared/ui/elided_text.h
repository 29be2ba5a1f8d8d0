#pragma once

// Text cut to at most N lines, the last ending in an ellipsis (a QLabel cannot do that).
// The line height follows the text style.

#include "app/shared/theme/text_styles.h"

#include <QWidget>

namespace tessarin::ui {

class ElidedText : public QWidget {
    Q_OBJECT

public:
    ElidedText(QString text, theme::TextStyle style, int maxLines = 1, QWidget* parent = nullptr);

    void setText(QString text);
    QString const& text() const { return m_text; }
    void setMaxLines(int maxLines); // 0: no limit
    void setColor(QColor colour);
    void setAlignment(Qt::Alignment alignment);
    // Whether the text needed more lines than it may show.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines {
        QStringList lines;
        bool elided = false;
    };
    Lines layoutFor(int width) const;
    int lineHeight() const;

    QString m_text;
    theme::TextStyle m_style;
    int m_maxLines;
    std::optional<QColor> m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace tessarin::ui
