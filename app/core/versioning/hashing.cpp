#include "app/core/versioning/hashing.h"

#include <QtConcurrent/QtConcurrentRun>
#include <openssl/evp.h>
#include <qcoro/qcorofuture.h>

namespace tessarin::versioning {

namespace {

    QString hexOf(unsigned char const* digest, unsigned length)
    {
        return QString::fromLatin1(QByteArray(reinterpret_cast<char const*>(digest), length).toHex());
    }

    QString sha256Of(char const* data, qsizetype size)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        EVP_Digest(data, static_cast<size_t>(size), digest, &length, EVP_sha256(), nullptr);
        return hexOf(digest, length);
    }

} // namespace

QString sha256OfBytes(QByteArray const& bytes) { return sha256Of(bytes.constData(), bytes.size()); }

QCoro::Task<QString> hashVersionBytes(QByteArray bytes)
{
    if (!worksInBackground(bytes.size()))
        co_return sha256OfBytes(bytes);
    auto job1 = [bytes = std::move(bytes)] { return sha256OfBytes(bytes); };
    co_return co_await QtConcurrent::run(std::move(job1));
}

QString documentIdFor(QString const& path, QString const& salt)
{
    QString const joined = path + QStringLiteral("::") + salt;
    QByteArray units(joined.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < joined.size(); ++i)
        units[i] = static_cast<char>(joined.at(i).unicode() & 0xFF);
    return QStringLiteral("doc_") + sha256OfBytes(units).left(16);
}

} // namespace tessarin::versioning
