#pragma once

// Date-time text of the models: ISO 8601 as the records backend and the writers produce it.
// Text with a zone is held as UTC, text without one as local time. Dates the calendar does
// not have (February 30th, hour 25) are not date-times: strict reading refuses them and
// lenient reading gives none, rather than rolling them over into the next month or day.

#include "app/platform/values/date_time.h"
#include "app/shared/models/model_error.h"

#include <QString>
#include <QStringView>

#include <expected>
#include <optional>

namespace tessarin::models {

using values::DateTime;

std::expected<DateTime, ModelError> readDateTimeStrict(QStringView text);
std::optional<DateTime> readDateTimeLenient(QStringView text);
// Year in four digits (six with a sign outside -9999..9999), milliseconds always, microseconds
// when not zero, and "Z" for UTC values.
QString writeDateTime(DateTime const& value);

} // namespace tessarin::models
