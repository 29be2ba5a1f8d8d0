#pragma once

// The application's button: five variants in three sizes, an optional icon, a loading
// spinner and full width. Without a press action, or while loading, it is disabled.

#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/interaction.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <optional>

class QTimer;

namespace tessarin::ui {

enum class AppButtonVariant { primary, secondary, outline, ghost, destructive };
enum class AppButtonSize { small, medium, large };

struct AppButtonMetrics {
    int paddingX, paddingY;
    double fontSize;
    int height;
};
AppButtonMetrics appButtonMetrics(AppButtonSize size);
// The height in a window of the width: below 600 wide a height under 44 grows to 44.
int appButtonHeight(AppButtonSize size, int windowWidth);

class AppButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Options {
        QString text = {};
        std::function<void()> onPressed = {};
        AppButtonVariant variant = AppButtonVariant::primary;
        AppButtonSize size = AppButtonSize::medium;
        std::optional<QColor> background = std::nullopt;
        std::optional<QColor> foreground = std::nullopt;
        std::optional<QColor> border = std::nullopt;
        bool loading = false;
        std::optional<theme::Glyph> icon = std::nullopt;
        bool fullWidth = false;
    };
    explicit AppButton(Options options, QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_options.loading; }
    Options const& options() const { return m_options; }

    QColor fillColor() const;
    QColor foregroundColor() const;
    // The border drawn now: the variant's own, or the focus ring while keyboard-focused when
    // the variant has none.
    theme::BorderSide borderSide() const;
    QColor overlayColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasOverride() const { return m_options.background || m_options.foreground || m_options.border; }
    std::optional<theme::BorderSide> ownBorder() const;
    theme::InteractionStates states() const;
    int windowWidth() const;

    Options m_options;
    QTimer* m_spin = nullptr;
    QPointer<QWidget> m_watchedWindow;
    int m_spinAngle = 0;
};

} // namespace tessarin::ui
