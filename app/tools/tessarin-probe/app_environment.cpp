#include "app_environment.h"

#include "family.h"

#include "app/platform/config/outside_addresses.h"

#include <QApplication>
#include <QDir>
#include <QUrl>

#include <cstdlib>

namespace tessarin::probe {

std::optional<AppEnvironment> AppEnvironment::take(QStringList& args)
{
    AppEnvironment environment;
    environment.m_records = qEnvironmentVariableIsSet("TESSARIN_URL_RECORDS")
        ? std::optional(qEnvironmentVariable("TESSARIN_URL_RECORDS"))
        : std::nullopt;
    environment.m_api = qEnvironmentVariableIsSet("TESSARIN_URL_API")
        ? std::optional(qEnvironmentVariable("TESSARIN_URL_API"))
        : std::nullopt;
    while (!args.isEmpty() && (args.front() == u"--data-dir" || args.front() == u"--url")) {
        if (args.size() < 2) {
            failWith(args.front() + QStringLiteral(" needs a value"));
            return std::nullopt;
        }
        QString const option = args.takeFirst();
        QString const value = args.takeFirst();
        if (option == u"--data-dir") {
            QDir root(value);
            for (auto const& [variable, folder] : { std::pair { "XDG_DATA_HOME", "data" },
                     std::pair { "XDG_CONFIG_HOME", "config" }, std::pair { "XDG_CACHE_HOME", "cache" } }) {
                QString const path = root.absoluteFilePath(QString::fromLatin1(folder));
                if (!QDir().mkpath(path)) {
                    failWith(QStringLiteral("cannot create %1").arg(path));
                    return std::nullopt;
                }
                qputenv(variable, QFile::encodeName(path));
            }
            continue;
        }
        auto const equals = value.indexOf(u'=');
        QString const name = value.left(equals);
        if (equals < 0 || (name != u"records" && name != u"api")) {
            failWith(QStringLiteral("--url takes records=URL or api=URL"));
            return std::nullopt;
        }
        QUrl const url(value.mid(equals + 1));
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) {
            failWith(QStringLiteral("--url %1 needs an http or https address").arg(name));
            return std::nullopt;
        }
        (name == u"records" ? environment.m_records : environment.m_api) = value.mid(equals + 1);
    }
    return environment;
}

void AppEnvironment::start()
{
    static int argc = 1;
    static char name[] = "tessarin-probe";
    static char* argv[] = { name, nullptr };
    // The App's own name, so the folders are the ones it uses.
    QCoreApplication::setApplicationName(QStringLiteral("tessarin"));
    m_app = std::make_unique<QCoreApplication>(argc, argv);
    applyAddresses();
}

void AppEnvironment::startWidgets()
{
    static int argc = 1;
    static char name[] = "tessarin-probe";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setApplicationName(QStringLiteral("tessarin"));
    m_app = std::make_unique<QApplication>(argc, argv);
    applyAddresses();
}

void AppEnvironment::applyAddresses()
{
    if (!m_records && !m_api)
        return;
    config::OutsideAddresses addresses = config::outsideAddresses();
    if (m_records)
        addresses.recordsBackendUrl = QUrl(*m_records);
    if (m_api)
        addresses.restApiUrl = QUrl(*m_api);
    config::setOutsideAddresses(addresses);
}

} // namespace tessarin::probe
