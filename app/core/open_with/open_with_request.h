#pragma once
// One file the desktop asks the App to open, and the decoding of the host's batches.

#include <QList>
#include <QString>
#include <QVariant>

#include <expected>
#include <optional>

namespace tessarin::open_with {

// One file the desktop asked the application to open.
struct OpenWithRequest {
    QString path; // never empty, trimmed
    std::optional<QString> fileName; // none when the host sent an empty name

    friend bool operator==(OpenWithRequest const&, OpenWithRequest const&) = default;
    QString toString() const;
};

using OpenWithBatch = QList<OpenWithRequest>;

// Decodes one value of the host's open-with channels. A value that is not a list gives
// nothing; elements that are not maps, or whose path is empty, are skipped. A "path" or
// "name" that is present but not text is a decoding error for that element alone: it is
// skipped and reported, and the other files of the batch still open.
struct DecodedBatch {
    OpenWithBatch requests;
    QStringList errors;
};
DecodedBatch decodeOpenWithValue(QVariant const& value);

}
