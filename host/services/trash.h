#pragma once
// The trash channel's work: moving an item to the desktop's trash.

#include <QString>
#include <QVariant>

#include <optional>

namespace tessarin::host {

// The answer of the "tessarin/trash" channel's "trash" method: success, or an error with
// its code and message.
struct TrashOutcome {
    std::optional<QString> errorCode;
    QString errorMessage;
    bool ok() const { return !errorCode; }
};

// Moves the item named by the "path" of the argument map to the desktop's trash. A
// symbolic link is trashed as the link itself, never its target; a folder with its
// contents. A relative path is taken relative to the current folder.
TrashOutcome trashItem(QVariant const& arguments);

}
