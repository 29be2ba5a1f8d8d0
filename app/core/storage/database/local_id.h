#pragma once

// Ids of records made on this device.

#include <QString>

namespace tessarin::storage {

// A local record id: the prefix, "_", the current time in whole milliseconds since the
// Unix epoch, "_" and four random digits (1000 to 9999). Ids are unique within the process:
// a random suffix already handed out for the same millisecond is never handed out again.
QString newLocalId(QString const& prefix);

} // namespace tessarin::storage
