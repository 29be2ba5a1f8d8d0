#include "app/shared/regulation_open/read_pdf_button.h"

#include "app/platform/async/fire_and_forget.h"
#include "app/shared/regulation_open/open_helpers.h"

#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/interaction.h"
#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/focus_ring.h"

#include <QAbstractButton>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tessarin::regulation_open {

namespace {

    Q_LOGGING_CATEGORY(lcReadPdf, "tessarin.read_pdf_button")

    std::optional<QString> nonEmpty(std::optional<QString> const& text)
    {
        if (!text || text->isEmpty())
            return std::nullopt;
        return text;
    }

    // The two actions paint from the theme: an icon, a gap and one line of text, centred.
    class ReadAction final : public QAbstractButton {
    public:
        enum class Look { raised, text };
        ReadAction(Look look, theme::Glyph glyph, QString text, QWidget* parent)
            : QAbstractButton(parent)
            , m_look(look)
            , m_glyph(glyph)
        {
            setText(text);
            setAccessibleName(text);
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
            setAttribute(Qt::WA_Hover);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            for (auto signal : { &theme::ThemeController::themeChanged, &theme::ThemeController::highlightModeChanged })
                connect(&theme::ThemeController::instance(), signal, this, qOverload<>(&QWidget::update));
        }

        QSize sizeHint() const override
        {
            QFontMetrics const metrics(font(m_look == Look::raised ? 22 : 12.5));
            int const height = m_look == Look::raised ? std::max(40, metrics.height() + 14) : metrics.height() + 16;
            return QSize(14 + theme::spaceWidth + metrics.horizontalAdvance(text()) + 32, height);
        }

    protected:
        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
                update();
            return QAbstractButton::event(event);
        }

        void paintEvent(QPaintEvent*) override
        {
            auto const& theme = theme::currentTheme();
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QRectF const box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            theme::InteractionStates states;
            if (isDown())
                states |= theme::InteractionState::pressed;
            if (underMouse())
                states |= theme::InteractionState::hovered;
            QPainterPath path;
            path.addRoundedRect(box, 10, 10);
            if (m_look == Look::raised) {
                painter.fillPath(path, theme.scheme.surfaceContainerHighest);
                painter.setPen(QPen(theme.scheme.outlineVariant, 1));
                painter.drawPath(path);
            }
            QColor const overlay = theme::interactiveOverlay(theme.scheme, states);
            if (overlay.alpha() > 0)
                painter.fillPath(path, overlay);
            // The label of "Read here" shrinks, down to 12, to fit; the main label is cut.
            double size = m_look == Look::raised ? 22 : 12.5;
            QFontMetrics metrics(font(size));
            int const room = width() - 14 - theme::spaceWidth - 24;
            while (m_look == Look::text && size > 12 && metrics.horizontalAdvance(text()) > room)
                metrics = QFontMetrics(font(size -= 0.5));
            QString const shown = metrics.elidedText(text(), Qt::ElideRight, std::max(0, room));
            double const content = 14 + theme::spaceWidth + metrics.horizontalAdvance(shown);
            double const left = std::max(12.0, (width() - content) / 2);
            QColor const ink = m_look == Look::raised ? theme.scheme.onSurface : theme.mutedText();
            theme::paintGlyph(painter, QRectF(left, (height() - 14) / 2.0, 14, 14), m_glyph, theme.mutedText(), 14);
            painter.setFont(font(size));
            painter.setPen(ink);
            painter.drawText(
                QRectF(left + 14 + theme::spaceWidth, 0, width() - left - 14 - theme::spaceWidth, height()),
                Qt::AlignVCenter | Qt::AlignLeft, shown);
            if (hasFocus() && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard)
                ui::paintFocusOutline(painter, rect(), 10);
        }

    private:
        QFont font(double size) const
        {
            auto const& style = m_look == Look::raised ? theme::titleSmallTextStyle() : theme::captionMediumTextStyle();
            return theme::fontFor(style.with(size));
        }

        Look m_look;
        theme::Glyph m_glyph;
    };

} // namespace

std::optional<QString> readPdfDocumentLink(models::Regulation const& regulation)
{
    return nonEmpty(regulation.linkPreview);
}

std::optional<QString> readPdfFallbackLink(models::Regulation const& regulation)
{
    auto const& downloads = regulation.linkDownload;
    if (!downloads || !downloads->is_array() || downloads->empty())
        return std::nullopt;
    auto const& first = downloads->at(0);
    if (!first.is_array() || first.size() <= 1 || !first.at(1).is_string())
        return std::nullopt;
    return values::stringOf(first.at(1));
}

QString readHereTitle(models::Regulation const& regulation)
{
    if (!regulation.abbr.trimmed().isEmpty())
        return regulation.abbr;
    if (!regulation.titleOnly.trimmed().isEmpty())
        return regulation.titleOnly;
    return regulation.title;
}

std::optional<QString> readHereLink(models::Regulation const& regulation, std::optional<QString> const& link)
{
    if (link && !link->trimmed().isEmpty())
        return link;
    return regulation.linkPreview;
}

ReadPDFButton::ReadPDFButton(models::Regulation regulation, std::optional<QString> link, QWidget* parent)
    : QWidget(parent)
    , m_regulation(std::move(regulation))
    , m_link(std::move(link))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_read = new ReadAction(
        ReadAction::Look::raised, theme::Glyph::menuBook, QStringLiteral("Read ") + m_regulation.abbr, this);
    m_read->setObjectName(QStringLiteral("readPdfButton"));
    connect(m_read, &QAbstractButton::clicked, this, &ReadPDFButton::openDocument);
    layout->addWidget(m_read);

    m_readHere = new ReadAction(ReadAction::Look::text, theme::Glyph::verticalSplit, QStringLiteral("Read here"), this);
    m_readHere->setObjectName(QStringLiteral("readHereButton"));
    m_readHere->setToolTip(QStringLiteral("Read the PDF in the detail panel"));
    connect(m_readHere, &QAbstractButton::clicked, this, &ReadPDFButton::openHere);
    layout->addWidget(m_readHere);
}

void ReadPDFButton::openDocument()
{
    async::fireAndForget(openRegulationDocument(this, m_regulation.id, 1,
                             DocumentOptions { readPdfDocumentLink(m_regulation), readPdfFallbackLink(m_regulation),
                                 m_regulation.abbr }),
        lcReadPdf, QStringLiteral("Could not open the regulation's document"));
}

void ReadPDFButton::openHere()
{
    auto* container = state::ProviderContainer::of(this);
    if (!container)
        return;
    openRegulationPdfDetail(
        this, *container, m_regulation.id, readHereTitle(m_regulation), readHereLink(m_regulation, m_link));
}

} // namespace tessarin::regulation_open
