#include "app/core/storage/secrets/secret_crypto.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tessarin::storage {

namespace {

    constexpr char const* prefix = "enc:v1:";
    constexpr int nonceBytes = 12;
    constexpr int tagBytes = 16;

    using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

    CipherContext newContext() { return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

    auto const* bytes(QByteArray const& a) { return reinterpret_cast<unsigned char const*>(a.constData()); }
    auto* bytes(QByteArray& a) { return reinterpret_cast<unsigned char*>(a.data()); }

} // namespace

bool isProtectedSecret(QString const& stored) { return stored.startsWith(QLatin1String(prefix)); }

std::optional<QByteArray> randomBytes(qsizetype count)
{
    QByteArray out(count, Qt::Uninitialized);
    if (RAND_bytes(bytes(out), int(count)) != 1)
        return std::nullopt;
    return out;
}

std::optional<QString> protectSecret(QByteArray const& fileKey, QString const& name, QString const& plain)
{
    if (fileKey.size() != secretFileKeyBytes)
        return std::nullopt;
    auto nonce = randomBytes(nonceBytes);
    if (!nonce)
        return std::nullopt;
    QByteArray const aad = name.toUtf8();
    QByteArray const input = plain.toUtf8();
    QByteArray cipher(input.size(), Qt::Uninitialized);
    QByteArray tag(tagBytes, Qt::Uninitialized);
    auto ctx = newContext();
    int len = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(fileKey), bytes(*nonce)) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) == 1
        && EVP_EncryptUpdate(ctx.get(), bytes(cipher), &len, bytes(input), int(input.size())) == 1
        && EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + len, &len) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagBytes, bytes(tag)) == 1;
    if (!ok)
        return std::nullopt;
    return QLatin1String(prefix) + QString::fromLatin1((*nonce + cipher + tag).toBase64());
}

std::optional<QString> unprotectSecret(QByteArray const& fileKey, QString const& name, QString const& stored)
{
    if (fileKey.size() != secretFileKeyBytes || !isProtectedSecret(stored))
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(int(qstrlen(prefix))).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < nonceBytes + tagBytes)
        return std::nullopt;
    QByteArray const& raw = decoded.decoded;
    QByteArray const nonce = raw.left(nonceBytes);
    QByteArray tag = raw.right(tagBytes);
    QByteArray const cipher = raw.mid(nonceBytes, raw.size() - nonceBytes - tagBytes);
    QByteArray const aad = name.toUtf8();
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    auto ctx = newContext();
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(fileKey), bytes(nonce)) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) == 1
        && EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(cipher), int(cipher.size())) == 1;
    total = len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagBytes, bytes(tag)) == 1
        && EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) == 1;
    if (!ok)
        return std::nullopt;
    plain.truncate(total + len);
    return QString::fromUtf8(plain);
}

} // namespace tessarin::storage
