#pragma once

// The addresses of the services outside the application: the records backend and the REST
// API. Each has a compiled-in default, which a config file and then an environment variable
// may replace:
//
//   config file   <config folder>/addresses.json   {"records_backend_url": "...", "rest_api_url": "..."}
//   environment   TESSARIN_URL_RECORDS, TESSARIN_URL_API
//
// An address must be an absolute http or https URL with a host and nothing after the path
// (no user name, query or fragment); a value that is not is reported and ignored. Tests
// replace the process-wide addresses with setOutsideAddresses() so they talk to loopback.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tessarin::config {

struct OutsideAddresses {
    QUrl recordsBackendUrl;
    QUrl restApiUrl;

    bool operator==(OutsideAddresses const&) const = default;
};

struct AddressSources {
    // Empty: no config file.
    QString configFilePath;
    QProcessEnvironment environment;
};

struct LoadedAddresses {
    OutsideAddresses addresses;
    // One sentence per value that was refused, for the log.
    QStringList problems;
};

OutsideAddresses compiledInAddresses();
LoadedAddresses loadOutsideAddresses(AddressSources const& sources);
// The default sources: QStandardPaths::AppConfigLocation/addresses.json and the process's
// environment.
AddressSources defaultAddressSources();

// The process-wide addresses, loaded from the default sources on first use.
OutsideAddresses outsideAddresses();
void setOutsideAddresses(OutsideAddresses addresses);

} // namespace tessarin::config
