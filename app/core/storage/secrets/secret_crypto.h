#pragma once

// Protection of secret values at rest with the secrets file's key.

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessarin::storage {

// Protection of one secret value at rest: AES-256-GCM under the file key, with the
// secret's key name as associated data (so a value cannot be moved to another name), stored
// as "enc:v1:" followed by base64 of nonce, ciphertext and tag.
inline constexpr qsizetype secretFileKeyBytes = 32;

bool isProtectedSecret(QString const& stored);
// Empty on failure (a wrong key length or a failure of the random source).
std::optional<QString> protectSecret(QByteArray const& fileKey, QString const& name, QString const& plain);
// None when the value cannot be authenticated under this key and name.
std::optional<QString> unprotectSecret(QByteArray const& fileKey, QString const& name, QString const& stored);
std::optional<QByteArray> randomBytes(qsizetype count);

} // namespace tessarin::storage
