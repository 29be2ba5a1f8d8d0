#include "app/platform/config/outside_addresses.h"

#include "app/platform/files/regular_file.h"
#include "app/platform/values/json.h"
#include "app/platform/values/url_redaction.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>

#include <optional>

namespace tessarin::config {

Q_LOGGING_CATEGORY(lcConfig, "tessarin.config")

namespace {

    struct Setting {
        char const* fileKey;
        char const* environmentName;
        QUrl OutsideAddresses::*member;
    };

    constexpr Setting settings[] = {
        { "records_backend_url", "TESSARIN_URL_RECORDS", &OutsideAddresses::recordsBackendUrl },
        { "rest_api_url", "TESSARIN_URL_API", &OutsideAddresses::restApiUrl },
    };

    // A config file is a handful of addresses; anything larger is not one.
    constexpr qint64 maxConfigBytes = 64 * 1024;

    std::optional<QUrl> validAddress(QString const& text)
    {
        QUrl const url(text.trimmed(), QUrl::StrictMode);
        if (!url.isValid() || url.isRelative() || url.host().isEmpty())
            return std::nullopt;
        if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
            return std::nullopt;
        if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
            return std::nullopt;
        return url;
    }

    // A refused value as the log shows it: credentials written into the address are left out.
    QString shownValue(QString const& value)
    {
        QUrl const url(value.trimmed(), QUrl::TolerantMode);
        if (url.isValid() && !url.userInfo().isEmpty())
            return values::redactUrl(url, values::UrlQuery::SecretsMasked);
        return value;
    }

    void apply(OutsideAddresses& addresses, Setting const& setting, QString const& value, QString const& origin,
        QStringList& problems)
    {
        if (auto const url = validAddress(value))
            addresses.*setting.member = *url;
        else
            problems << QStringLiteral("%1: \"%2\" is not an http or https address; it is ignored")
                            .arg(origin, shownValue(value));
    }

    void applyFile(OutsideAddresses& addresses, QString const& path, QStringList& problems)
    {
        if (path.isEmpty())
            return;
        auto const read = files::readRegularFile(path, maxConfigBytes);
        switch (read.status) {
        case files::FileReadStatus::ok:
            break;
        case files::FileReadStatus::missing:
            return;
        case files::FileReadStatus::notRegular:
        case files::FileReadStatus::tooLarge:
            problems << QStringLiteral("%1 is not a config file of at most %2 bytes; it is ignored")
                            .arg(path)
                            .arg(maxConfigBytes);
            return;
        case files::FileReadStatus::unreadable:
        case files::FileReadStatus::changing:
            problems << QStringLiteral("%1 %2").arg(path, files::describeFileRead(read, maxConfigBytes));
            return;
        }
        auto const parsed = values::parseJson(read.bytes, { .maxBytes = maxConfigBytes, .maxDepth = 8 });
        if (!parsed || !parsed->is_object()) {
            problems << QStringLiteral("%1 is not a JSON object; it is ignored").arg(path);
            return;
        }
        for (auto const& setting : settings) {
            auto const it = parsed->find(setting.fileKey);
            if (it == parsed->end())
                continue;
            QString const origin = path + QStringLiteral(" \"") + QLatin1String(setting.fileKey) + QLatin1Char('"');
            if (!it->is_string())
                problems << origin + QStringLiteral(" is not a text; it is ignored");
            else
                apply(addresses, setting, values::stringOf(*it), origin, problems);
        }
    }

    struct ProcessAddresses {
        QMutex mutex;
        std::optional<OutsideAddresses> addresses;
    };

    ProcessAddresses& processAddresses()
    {
        static ProcessAddresses holder;
        return holder;
    }

} // namespace

OutsideAddresses compiledInAddresses()
{
    // A build for a deployment sets these to the product's servers; the defaults are the
    // local development servers, so an unconfigured build never sends anything elsewhere.
    return {
        .recordsBackendUrl = QUrl(QStringLiteral("http://127.0.0.1:8090")),
        .restApiUrl = QUrl(QStringLiteral("http://127.0.0.1:8000")),
    };
}

LoadedAddresses loadOutsideAddresses(AddressSources const& sources)
{
    LoadedAddresses loaded { compiledInAddresses(), {} };
    applyFile(loaded.addresses, sources.configFilePath, loaded.problems);
    for (auto const& setting : settings) {
        QString const name = QLatin1String(setting.environmentName);
        if (sources.environment.contains(name))
            apply(loaded.addresses, setting, sources.environment.value(name), name, loaded.problems);
    }
    return loaded;
}

AddressSources defaultAddressSources()
{
    QString const folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return { folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("addresses.json")),
        QProcessEnvironment::systemEnvironment() };
}

OutsideAddresses outsideAddresses()
{
    auto& holder = processAddresses();
    QMutexLocker const lock(&holder.mutex);
    if (!holder.addresses) {
        auto loaded = loadOutsideAddresses(defaultAddressSources());
        for (auto const& problem : loaded.problems)
            qCWarning(lcConfig).noquote() << problem;
        holder.addresses = loaded.addresses;
    }
    return *holder.addresses;
}

void setOutsideAddresses(OutsideAddresses addresses)
{
    auto& holder = processAddresses();
    QMutexLocker const lock(&holder.mutex);
    holder.addresses = std::move(addresses);
}

} // namespace tessarin::config
