#pragma once

// Showing what an open request of the detail panel gave: the opened tab in the panel, or
// the failure's message.

#include "app/shared/detail/detail_tab.h"
#include "app/shared/detail/open_result.h"

#include <QString>

class QWidget;

namespace tessarin::detail {

// On success shows the side panel in a window at least 1200 wide and the detail dialog in a
// narrower one; a failed open shows its message as an error; any other result shows nothing.
// Does nothing without a context.
void openDetailAndReveal(QWidget* context, OpenResult<DetailTab> const& result);

// Shows an open's failure message as a transient error message in the context's window.
void showOpenFailure(QWidget* context, QString const& message);

// A link inside a file's preview to a local file: opens the file's preview tab (PDF, Word,
// image or text) and reveals it; false when the target cannot become one (a folder, another
// kind of file, not a path), so the link is left to the view.
bool openLocalLink(QWidget* context, QString const& target);

} // namespace tessarin::detail
