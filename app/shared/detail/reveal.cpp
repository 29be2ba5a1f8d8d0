#include "app/shared/detail/reveal.h"

#include "app/platform/state/state.h"
#include "app/shared/detail/detail_dialog.h"
#include "app/shared/detail/detail_tabs.h"
#include "app/shared/detail/local_paths.h"
#include "app/shared/theme/interaction.h"
#include "app/shared/ui/app_snack.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace tessarin::detail {

void openDetailAndReveal(QWidget* context, OpenResult<DetailTab> const& result)
{
    if (!context)
        return;
    if (result.kind() == OpenResult<DetailTab>::Kind::OpenFailed) {
        showOpenFailure(context, result.message());
        return;
    }
    if (!result.isSuccess())
        return;
    QWidget const* window = context->window();
    if (window && window->width() >= theme::largeWindowBreakpoint) {
        if (auto* container = state::ProviderContainer::of(context))
            container->notifier(detailTabsControllerProvider).showPanel();
        return;
    }
    startDetailDialog(context);
}

bool openLocalLink(QWidget* context, QString const& target)
{
    auto* container = context ? state::ProviderContainer::of(context) : nullptr;
    if (!container)
        return false;
    QString const path = target.trimmed();
    auto tab = previewDetailTabForLocalPath(
        path, QFileInfo(QUrl(path).isLocalFile() ? QUrl(path).toLocalFile() : path).fileName());
    if (!tab)
        return false;
    auto const result = container->notifier(detailTabsControllerProvider).open(*tab);
    openDetailAndReveal(context, result);
    return true;
}

void showOpenFailure(QWidget* context, QString const& message)
{
    if (!context || message.isEmpty())
        return;
    ui::AppSnack::error(context, message);
}

} // namespace tessarin::detail
