#pragma once

// The functions every screen calls to open a regulation: as a detail tab or its PDF in the
// detail panel, or in a documents tab at a page, and an issuing body's page by name. They
// open nothing themselves: they ask the regulation open controller and hand its result to
// the detail panel's reveal or to the documents navigation, which show the opened tab or
// the failure. None of them fails its caller.
//
// The documents helpers wait for the open and then for the navigation; after each wait they
// check that the calling screen is still there.

#include "app/shared/regulation_open/open_ports.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace tessarin::regulation_open {

void openRegulationDetail(QWidget* context, state::ProviderContainer& ref, QString const& regulationId,
    QString const& title, std::optional<QString> const& linkPreview);
void openRegulationPdfDetail(QWidget* context, state::ProviderContainer& ref, QString const& regulationId,
    QString const& title, std::optional<QString> const& linkPreview);

struct DocumentTabOptions {
    int pageNumber = 1;
    std::optional<QString> sourceFileId = {};
    std::optional<QString> fallbackUri = {};
    bool openNew = false;
};
// Whether a new documents tab was added.
QCoro::Task<bool> openRegulationDocumentTab(QPointer<QWidget> context, QPointer<state::ProviderContainer> ref,
    QString regulationId, QString tabName, std::optional<QString> documentLink, DocumentTabOptions options = {});

// Reuses the most recent tab of the document; a page below 1 opens page 1.
QCoro::Task<bool> openRegulationDocumentAtPage(QPointer<QWidget> context, QString regulationId, int page,
    std::optional<QString> sourceFileId = {}, std::optional<QString> documentLink = {});

struct DocumentOptions {
    std::optional<QString> uri = {};
    std::optional<QString> fallbackUri = {};
    std::optional<QString> tabName = {};
};
// Focuses an existing tab of the document; the page is passed unchanged.
QCoro::Task<bool> openRegulationDocument(
    QPointer<QWidget> context, QString regulationId, int page, DocumentOptions options = {});

// Goes to the issuing body's page ("entity-by-name") unless the name is blank.
QCoro::Task<> openEntityDetail(QPointer<QWidget> context, QString name);

} // namespace tessarin::regulation_open
