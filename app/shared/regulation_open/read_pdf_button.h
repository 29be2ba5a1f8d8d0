#pragma once

// The read-PDF button of a regulation page: "Read " + the abbreviation opens the
// regulation's document in a documents tab, and "Read here" shows its PDF in the detail
// panel. Both actions are always enabled.

#include "app/shared/models/regulation_models.h"

#include <QWidget>

#include <optional>

class QAbstractButton;

namespace tessarin::regulation_open {

// The document link of the main action: the regulation's linkPreview, none when empty.
std::optional<QString> readPdfDocumentLink(models::Regulation const& regulation);
// The item at index 1 of the first entry of linkDownload, when that entry is a list of more
// than one item; otherwise none.
std::optional<QString> readPdfFallbackLink(models::Regulation const& regulation);
// The title of "Read here": abbr, else titleOnly, else title (blank ones skipped).
QString readHereTitle(models::Regulation const& regulation);
// The link of "Read here": the button's own link when not blank, else the linkPreview.
std::optional<QString> readHereLink(models::Regulation const& regulation, std::optional<QString> const& link);

class ReadPDFButton : public QWidget {
    Q_OBJECT

public:
    explicit ReadPDFButton(
        models::Regulation regulation, std::optional<QString> link = std::nullopt, QWidget* parent = nullptr);

    QAbstractButton* readButton() const { return m_read; }
    QAbstractButton* readHereButton() const { return m_readHere; }

private:
    void openDocument();
    void openHere();

    models::Regulation m_regulation;
    std::optional<QString> m_link;
    QAbstractButton* m_read = nullptr;
    QAbstractButton* m_readHere = nullptr;
};

} // namespace tessarin::regulation_open
