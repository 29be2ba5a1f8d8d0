#pragma once

// A labelled single form field: the label above (the accent green while the field has the
// focus), a filled field with a 1 px outline (1.6 px accent green when focused, the error
// colour when it has an error), optional prefix and suffix glyphs, the suffix possibly an
// icon button.

#include "app/shared/theme/glyphs.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace tessarin::ui {

class AppInput : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString label = {};
        QString hint = {};
        std::optional<theme::Glyph> prefixIcon = std::nullopt;
        std::optional<theme::Glyph> suffixIcon = std::nullopt;
        QString suffixTooltip = QStringLiteral("Field action");
        std::function<void()> onSuffix = {};
        bool obscureText = false;
        std::function<void(QString const&)> onChanged = {};
        std::function<void(QString const&)> onSubmitted = {};
        bool enabled = true;
        bool autofocus = false;
    };
    explicit AppInput(Options options, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QLabel* labelWidget() const { return m_label; }
    QToolButton* suffixButton() const { return m_suffix; }
    void setErrorText(QString text);
    QString errorText() const;
    // The field's outline now (colour and width).
    QColor outlineColor() const;
    double outlineWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dress();

    Options m_options;
    QLabel* m_label = nullptr;
    QWidget* m_frame = nullptr;
    QLineEdit* m_field = nullptr;
    QToolButton* m_suffix = nullptr;
    QLabel* m_prefix = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace tessarin::ui
