#include "app/shared/ui/app_input.h"

#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/themed.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessarin::ui {

namespace {

    // The field's filled box with its outline; the line edit inside draws no frame.
    class FieldFrame final : public QWidget {
    public:
        FieldFrame(AppInput* input, QWidget* parent)
            : QWidget(parent)
            , m_input(input)
        {
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            auto const& theme = theme::currentTheme();
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            double const width = m_input->outlineWidth();
            QRectF const box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
            painter.setPen(QPen(m_input->outlineColor(), width));
            painter.setBrush(theme.isDark() ? QColor::fromRgba(0xFF1E1E1E) : QColor(Qt::white));
            painter.drawRoundedRect(box, 8, 8);
        }

    private:
        AppInput* m_input;
    };

    // A line edit whose hint is drawn in its own style (GeistMono 11, muted), unlike the
    // placeholder of QLineEdit, which takes the field's font.
    class HintLineEdit final : public QLineEdit {
    public:
        using QLineEdit::QLineEdit;
        QString hint;

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            QLineEdit::paintEvent(event);
            if (!text().isEmpty() || hint.isEmpty())
                return;
            QPainter painter(this);
            painter.setFont(theme::fontFor(theme::monoTextStyle(theme::currentTheme().mutedText(), 11)));
            painter.setPen(theme::currentTheme().mutedText());
            QRect const area = rect().adjusted(2, 0, -2, 0);
            painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                painter.fontMetrics().elidedText(hint, Qt::ElideRight, area.width()));
        }
    };

} // namespace

AppInput::AppInput(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new QLabel(m_options.label, this);
    m_label->setVisible(!m_options.label.isEmpty());
    column->addWidget(m_label);

    m_frame = new FieldFrame(this, this);
    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(8);
    if (m_options.prefixIcon) {
        m_prefix = new QLabel(m_frame);
        m_prefix->setFixedSize(20, 20);
        row->addWidget(m_prefix);
    }
    auto* field = new HintLineEdit(m_frame);
    field->hint = m_options.hint;
    m_field = field;
    m_field->setFrame(false);
    m_field->setEchoMode(m_options.obscureText ? QLineEdit::Password : QLineEdit::Normal);
    m_field->setEnabled(m_options.enabled);
    m_field->setAccessibleName(m_options.label.isEmpty() ? m_options.hint : m_options.label);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    if (m_options.suffixIcon) {
        m_suffix = new QToolButton(m_frame);
        m_suffix->setAutoRaise(true);
        m_suffix->setIconSize(QSize(20, 20));
        if (m_options.onSuffix) {
            m_suffix->setToolTip(m_options.suffixTooltip);
            m_suffix->setAccessibleName(m_options.suffixTooltip);
            m_suffix->setCursor(Qt::PointingHandCursor);
            connect(m_suffix, &QToolButton::clicked, this, [this] { m_options.onSuffix(); });
        } else {
            m_suffix->setFocusPolicy(Qt::NoFocus);
            m_suffix->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        row->addWidget(m_suffix);
    }
    column->addWidget(m_frame);
    m_error = new QLabel(this);
    m_error->setVisible(false);
    column->addWidget(m_error);

    if (m_options.onChanged)
        connect(m_field, &QLineEdit::textChanged, this, [this](QString const& text) { m_options.onChanged(text); });
    if (m_options.onSubmitted)
        connect(m_field, &QLineEdit::returnPressed, this, [this] { m_options.onSubmitted(m_field->text()); });
    if (m_options.autofocus)
        QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    followTheme(this, [this] { dress(); });
}

void AppInput::setErrorText(QString text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    m_frame->update();
}

QString AppInput::errorText() const { return m_error->text(); }

QColor AppInput::outlineColor() const
{
    auto const& theme = theme::currentTheme();
    if (!errorText().isEmpty())
        return theme.scheme.error;
    if (m_field->hasFocus())
        return theme.accentInk;
    return theme.idleOutline;
}

double AppInput::outlineWidth() const { return errorText().isEmpty() && m_field->hasFocus() ? 1.6 : 1.0; }

bool AppInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        dress();
        m_frame->update();
    }
    return QWidget::eventFilter(watched, event);
}

void AppInput::dress()
{
    auto const& theme = theme::currentTheme();
    bool const focused = m_field && m_field->hasFocus();
    styleLabel(
        m_label, theme::bodyMediumTextStyle().with(std::nullopt, 600), focused ? theme.accentInk : theme.mutedText());
    styleLabel(m_error, theme::captionMediumTextStyle().with(12), theme.scheme.error);
    m_field->setFont(theme::fontFor(theme::TextStyle { QString::fromLatin1(theme::kGeist), 13, 600, 1.3 }));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, theme.scheme.onSurface);
    palette.setColor(QPalette::PlaceholderText, theme.mutedText());
    m_field->setPalette(palette);
    if (m_prefix) {
        QIcon const icon = theme::glyphIcon(*m_options.prefixIcon, theme.mutedText());
        m_prefix->setPixmap(icon.pixmap(20, 20));
    }
    if (m_suffix)
        m_suffix->setIcon(theme::glyphIcon(*m_options.suffixIcon, theme.mutedText()));
}

} // namespace tessarin::ui
