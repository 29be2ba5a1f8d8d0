#include "app/shared/regulation_open/read_pdf_button.h"

#include "app/platform/async/fire_and_forget.h"
#include "app/shared/regulation_open/open_helpers.h"

#include <QLoggingCategory>
#include <QPushButton>
#include <QToolButton>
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

    m_read = new QPushButton(QStringLiteral("Read ") + m_regulation.abbr, this);
    m_read->setObjectName(QStringLiteral("readPdfButton"));
    m_read->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_read, &QPushButton::clicked, this, &ReadPDFButton::openDocument);
    layout->addWidget(m_read);

    m_readHere = new QToolButton(this);
    m_readHere->setObjectName(QStringLiteral("readHereButton"));
    m_readHere->setText(QStringLiteral("Read here"));
    m_readHere->setToolTip(QStringLiteral("Read the PDF in the detail panel"));
    m_readHere->setAutoRaise(true);
    m_readHere->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_readHere->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_readHere, &QToolButton::clicked, this, &ReadPDFButton::openHere);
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
