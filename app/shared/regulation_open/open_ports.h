#pragma once

// What the open helpers need of the features that do the opening: the regulation open
// controller of the file explorer and the documents workspace's navigation. Both live in
// features above this layer, which provide them by overriding these providers at start-up;
// until they do, the providers answer that opening regulations is not available yet.

#include "app/platform/state/state.h"
#include "app/shared/detail/detail_tab.h"
#include "app/shared/detail/open_result.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tessarin::regulation_open {

using DetailOpenResult = detail::OpenResult<detail::DetailTab>;

// What an open does when the document already has a documents tab.
enum class DocsTabPolicy { focusExisting, openNew, reuseMostRecent };
QString docsTabPolicyName(DocsTabPolicy policy);

// The reference handed to the open controller.
struct RegulationDocumentRef {
    QString regulationId;
    QString title;
    std::optional<QString> linkPreview; // the link of the regulation's document
};

// What an open of a documents tab reports: the tab's uid and name and the page it shows.
struct DocsTabOpened {
    QString uid;
    QString tabName;
    int page = 1;
};
using DocsOpenResult = detail::OpenResult<DocsTabOpened>;

// A documents open request as the controller receives it.
struct DocumentOpenRequest {
    QString regulationId;
    int page = 1;
    std::optional<QString> sourceFileId;
    std::optional<QString> documentLink;
    std::optional<QString> fallbackUri;
    DocsTabPolicy policy = DocsTabPolicy::focusExisting;
    std::optional<QString> tabName;
};

class RegulationOpenController {
public:
    virtual ~RegulationOpenController() = default;
    // Opens or focuses the regulation's detail tab and records the open in the recent list
    // and the click history.
    virtual DetailOpenResult openDetail(RegulationDocumentRef const& ref) = 0;
    // Opens or focuses the regulation's PDF as a detail tab; records nothing.
    virtual DetailOpenResult openPdfDetail(RegulationDocumentRef const& ref) = 0;
    // Opens the regulation's document in a documents tab at the page under the policy.
    virtual QCoro::Task<DocsOpenResult> openDocument(DocumentOpenRequest request) = 0;
};

// The one controller; start-up overrides it with the file explorer's.
extern const state::Provider<std::shared_ptr<RegulationOpenController>> regulationOpenControllerProvider;

// Shows a documents open: navigates to the tab on success (closing the narrow overlay first
// when asked), shows the message of a failure, ignores a cancellation.
using OpenDocsAndNavigate
    = std::function<QCoro::Task<>(QPointer<QWidget> context, DocsOpenResult result, bool dismissNarrowOverlay)>;
extern const state::Provider<OpenDocsAndNavigate> openDocsAndNavigateProvider;

// The message the stand-ins answer until the features that open regulations are there.
inline constexpr char kOpenNotAvailableText[] = "Opening regulations is not available yet.";

} // namespace tessarin::regulation_open
