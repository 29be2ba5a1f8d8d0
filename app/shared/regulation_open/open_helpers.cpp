#include "app/shared/regulation_open/open_helpers.h"

#include "app/platform/router/router.h"
#include "app/shared/detail/reveal.h"

#include <QLoggingCategory>

namespace tessarin::regulation_open {

namespace {

    Q_LOGGING_CATEGORY(lcRegulationOpen, "tessarin.regulation_open")

    state::ProviderContainer* containerOf(QWidget const* context)
    {
        return context ? state::ProviderContainer::of(context) : nullptr;
    }

    // Asks the controller for the documents open, then hands the result to the navigation
    // when the screen is still there. Answers whether a new tab was added.
    QCoro::Task<bool> openAndNavigate(QPointer<QWidget> context, QPointer<state::ProviderContainer> container,
        DocumentOpenRequest request, bool dismissNarrowOverlay)
    {
        if (!context || !container)
            co_return false;
        auto const controller = container->read(regulationOpenControllerProvider);
        auto const navigate = container->read(openDocsAndNavigateProvider);
        DocsOpenResult const result = co_await controller->openDocument(std::move(request));
        bool const openedNew = result.isOpenedNew();
        if (context)
            co_await navigate(context, result, dismissNarrowOverlay);
        co_return openedNew;
    }

} // namespace

void openRegulationDetail(QWidget* context, state::ProviderContainer& ref, QString const& regulationId,
    QString const& title, std::optional<QString> const& linkPreview)
{
    auto const controller = ref.read(regulationOpenControllerProvider);
    detail::openDetailAndReveal(
        context, controller->openDetail(RegulationDocumentRef { regulationId, title, linkPreview }));
}

void openRegulationPdfDetail(QWidget* context, state::ProviderContainer& ref, QString const& regulationId,
    QString const& title, std::optional<QString> const& linkPreview)
{
    auto const controller = ref.read(regulationOpenControllerProvider);
    detail::openDetailAndReveal(
        context, controller->openPdfDetail(RegulationDocumentRef { regulationId, title, linkPreview }));
}

QCoro::Task<bool> openRegulationDocumentTab(QPointer<QWidget> context, QPointer<state::ProviderContainer> ref,
    QString regulationId, QString tabName, std::optional<QString> documentLink, DocumentTabOptions options)
{
    DocumentOpenRequest request { std::move(regulationId), options.pageNumber, std::move(options.sourceFileId),
        std::move(documentLink), std::move(options.fallbackUri),
        options.openNew ? DocsTabPolicy::openNew : DocsTabPolicy::focusExisting, std::move(tabName) };
    co_return co_await openAndNavigate(context, ref, std::move(request), true);
}

QCoro::Task<bool> openRegulationDocumentAtPage(QPointer<QWidget> context, QString regulationId, int page,
    std::optional<QString> sourceFileId, std::optional<QString> documentLink)
{
    DocumentOpenRequest request { std::move(regulationId), page < 1 ? 1 : page, std::move(sourceFileId),
        std::move(documentLink), std::nullopt, DocsTabPolicy::reuseMostRecent, std::nullopt };
    co_return co_await openAndNavigate(context, containerOf(context), std::move(request), false);
}

QCoro::Task<bool> openRegulationDocument(
    QPointer<QWidget> context, QString regulationId, int page, DocumentOptions options)
{
    DocumentOpenRequest request { std::move(regulationId), page, std::nullopt, std::move(options.uri),
        std::move(options.fallbackUri), DocsTabPolicy::focusExisting, std::move(options.tabName) };
    co_return co_await openAndNavigate(context, containerOf(context), std::move(request), false);
}

QCoro::Task<> openEntityDetail(QPointer<QWidget> context, QString name)
{
    if (name.trimmed().isEmpty() || !context)
        co_return;
    auto* router = router::Router::of(context);
    if (!router)
        co_return;
    try {
        router->goNamed(QStringLiteral("entity-by-name"), {}, { { QStringLiteral("name"), name } });
    } catch (std::exception const& error) {
        // A router without the route is a wiring fault of the application, not the user's.
        qCWarning(lcRegulationOpen) << "Could not open the issuing body's page:" << error.what();
    }
}

} // namespace tessarin::regulation_open
