#include "app/shared/detail/reveal.h"

#include "app/platform/overlay/overlay_host.h"
#include "app/platform/state/state.h"
#include "app/shared/ui_state/interface_state.h"

#include <QWidget>

namespace tessarin::detail {

void openDetailAndReveal(QWidget* context, OpenResult<DetailTab> const& result)
{
    if (!context)
        return;
    if (!result.isSuccess()) {
        if (result.kind() != OpenResult<DetailTab>::Kind::OpenCancelled)
            showOpenFailure(context, result.message());
        return;
    }
    if (auto* container = state::ProviderContainer::of(context))
        container->notifier(ui_state::toggleSidebarRightProvider).show();
}

void showOpenFailure(QWidget* context, QString const& message)
{
    if (!context || message.isEmpty())
        return;
    auto* host = overlay::OverlayHost::of(context);
    if (!host && context->window())
        host = overlay::OverlayHost::install(context->window());
    if (!host)
        return;
    host->showMessage(overlay::MessageOptions {
        .text = message, .kind = QStringLiteral("error"), .duration = std::chrono::seconds(4) });
}

} // namespace tessarin::detail
