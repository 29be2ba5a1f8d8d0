#include "app/shared/regulation_open/open_ports.h"

#include "app/shared/detail/reveal.h"

namespace tessarin::regulation_open {

namespace {

    // Answers every open with "not available yet", so nothing that reaches it looks opened.
    class UnavailableRegulationOpenController final : public RegulationOpenController {
    public:
        // A failure (not "unsupported"), so the detail panel's reveal shows the sentence.
        DetailOpenResult openDetail(RegulationDocumentRef const&) override
        {
            return DetailOpenResult::OpenFailed(QString::fromLatin1(kOpenNotAvailableText));
        }
        DetailOpenResult openPdfDetail(RegulationDocumentRef const&) override
        {
            return DetailOpenResult::OpenFailed(QString::fromLatin1(kOpenNotAvailableText));
        }
        QCoro::Task<DocsOpenResult> openDocument(DocumentOpenRequest) override
        {
            co_return unavailable<DocsTabOpened>();
        }

    private:
        template <typename T> static detail::OpenResult<T> unavailable()
        {
            return detail::OpenResult<T>::OpenUnsupported(QString::fromLatin1(kOpenNotAvailableText));
        }
    };

    // Until the documents workspace is there, a success cannot be shown either: every
    // result that is not a cancellation shows its message (or that the workspace is missing).
    QCoro::Task<> showWithoutWorkspace(QPointer<QWidget> context, DocsOpenResult result, bool)
    {
        if (!context || result.kind() == DocsOpenResult::Kind::OpenCancelled)
            co_return;
        QString const message = result.isSuccess() ? QString::fromLatin1(kOpenNotAvailableText) : result.message();
        detail::showOpenFailure(context, message);
    }

} // namespace

QString docsTabPolicyName(DocsTabPolicy policy)
{
    switch (policy) {
    case DocsTabPolicy::focusExisting:
        return QStringLiteral("focusExisting");
    case DocsTabPolicy::openNew:
        return QStringLiteral("openNew");
    case DocsTabPolicy::reuseMostRecent:
        return QStringLiteral("reuseMostRecent");
    }
    return {};
}

const state::Provider<std::shared_ptr<RegulationOpenController>> regulationOpenControllerProvider(
    QStringLiteral("regulationOpenControllerProvider"),
    [](state::Ref&) -> std::shared_ptr<RegulationOpenController> {
        return std::make_shared<UnavailableRegulationOpenController>();
    },
    state::Lifetime::KeepAlive);

const state::Provider<OpenDocsAndNavigate> openDocsAndNavigateProvider(
    QStringLiteral("openDocsAndNavigateProvider"),
    [](state::Ref&) -> OpenDocsAndNavigate { return &showWithoutWorkspace; }, state::Lifetime::KeepAlive);

} // namespace tessarin::regulation_open
