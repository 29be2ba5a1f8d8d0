#pragma once

// Small controls for state: the retry row of a failed load, the editor's save button, the
// loading placeholder (every placeholder pulses on one shared ticker), text that expands on
// a tap, the account retry pill and the model chips.

#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/text_styles.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tessarin::ui {

class ElidedText;

// The message centred, and under it "Retry" with the refresh icon.
class ErrorRetryWidget : public QWidget {
    Q_OBJECT

public:
    ErrorRetryWidget(QString message, std::function<void()> onRetry, QWidget* parent = nullptr);
    QPushButton* retryButton() const { return m_retry; }

private:
    QLabel* m_message = nullptr;
    QPushButton* m_retry = nullptr;
};

// Dirty: the save icon in the accent green and "Unsaved"; clean: the icon alone, muted. Runs
// its save action in both states.
class EditorSaveButton : public QWidget {
    Q_OBJECT

public:
    EditorSaveButton(bool dirty, std::function<void()> onSave, QWidget* parent = nullptr);
    void setDirty(bool dirty);
    bool isDirty() const { return m_dirty; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_dirty;
    std::function<void()> m_onSave;
};

// A box that pulses between 10 % and 20 % opacity of surfaceContainerHighest, once a
// second each way.
class AppSkeleton : public QWidget {
    Q_OBJECT

public:
    AppSkeleton(std::optional<int> width, int height, double radius = 4, QWidget* parent = nullptr);
    ~AppSkeleton() override;
    // The current opacity, 0.1 to 0.2.
    double opacity() const;
    // The number of skeletons the shared ticker drives now.
    static int liveCount();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};

// Collapsed: the text at 12/600 cut to three lines and "Show more..." under it; a tap shows
// it whole. A text of at most one character shows the fixed fallback sentence.
class ExpandableText : public QWidget {
    Q_OBJECT

public:
    static constexpr char fallbackText[] = "Maaf belum ada penjelasan terkait peraturan ini...";
    ExpandableText(QString text, theme::TextStyle base, QWidget* parent = nullptr);
    bool isExpanded() const { return m_expanded; }
    ElidedText* textWidget() const { return m_text; }
    QLabel* moreLabel() const { return m_more; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply();

    bool m_expanded = false;
    bool m_fallback = false;
    ElidedText* m_text = nullptr;
    QLabel* m_more = nullptr;
};

// The top bar's pill when loading the account failed: refresh icon and "Retry" on the error
// tint; a tap retries.
class AuthRetryPill : public QWidget {
    Q_OBJECT

public:
    AuthRetryPill(std::function<void()> onRetry, bool compact = true, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onRetry;
    bool m_compact;
    bool m_hovered = false;
    bool m_pressed = false;
};

// The chips of a model row.
enum class ModelChip { free, auth, vision, textOnly };
class ModelBadge : public QWidget {
    Q_OBJECT

public:
    ModelBadge(ModelChip chip, QString authLabel = {}, QWidget* parent = nullptr);
    QString text() const;
    QColor fillColor() const;
    QColor textColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<theme::Glyph> glyph() const;

    ModelChip m_chip;
    QString m_authLabel;
};
// "FREE"; the auth method's label in capitals; "VISION" or "TEXT".
ModelBadge* ModelFreeBadge(QWidget* parent = nullptr);
ModelBadge* ModelAuthBadge(QString label, QWidget* parent = nullptr);
ModelBadge* ModelInputBadge(bool vision, QWidget* parent = nullptr);

} // namespace tessarin::ui
