#pragma once

// Turning a detail tab into its view. The views belong to the features that own the
// content (the regulation page, the PDF and Word previews, the assistant chat, the editors,
// the web view, the start tab); they register a builder for their tab kind at start-up, so
// this layer never links against them. A kind without a builder shows a placeholder with
// the tab's title that says its view is not there yet.

#include "app/shared/detail/detail_tab.h"

#include <functional>

class QWidget;

namespace tessarin::detail {

using DetailTabViewBuilder = std::function<QWidget*(DetailTab const& tab, bool active)>;

// Registers (or, with an empty builder, removes) the builder of a kind.
void registerDetailTabView(DetailTabKind kind, DetailTabViewBuilder builder);
bool hasDetailTabView(DetailTabKind kind);
// The view of the tab; the caller owns it.
QWidget* buildDetailTabView(DetailTab const& tab, bool active);

inline constexpr char kViewNotAvailableText[] = "This view is not available yet.";

} // namespace tessarin::detail
