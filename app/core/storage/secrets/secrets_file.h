#pragma once

// Reading and writing the secrets file's JSON form.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tessarin::storage {

// The layout of "secrets.json": {"version":1,"secrets":{<key>:<text>,...}}, compact UTF-8,
// members in the order their keys were first stored.
struct SecretsFileEntry {
    QString key;
    QString value;
    bool operator==(SecretsFileEntry const&) const = default;
};

// None when the bytes are not a secrets file of version 1; members whose value is not a
// text are dropped.
std::optional<std::vector<SecretsFileEntry>> parseSecretsFile(QByteArray const& bytes);
QByteArray encodeSecretsFile(std::vector<SecretsFileEntry> const& entries);

} // namespace tessarin::storage
