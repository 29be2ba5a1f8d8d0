#pragma once

// The options every App-area family of tessarin-probe shares, taken before its command:
//
//   --data-dir DIR    the App's data, config and cache folders become DIR/data, DIR/config
//                     and DIR/cache, so a run never touches the user's own
//   --url NAME=URL    an outside address: "records" (the records backend) or "api" (the REST
//                     API); TESSARIN_URL_RECORDS and TESSARIN_URL_API say the same
//
// The folders are fixed before the application object exists, since Qt resolves standard
// paths from the environment once.

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <optional>

namespace tessarin::probe {

class AppEnvironment {
public:
    // Takes the common options out of `args`; none after printing the mistake.
    static std::optional<AppEnvironment> take(QStringList& args);

    // Creates the application object and applies the outside addresses; call once.
    void start();
    // The same with a widget application (offscreen unless QT_QPA_PLATFORM says otherwise).
    void startWidgets();

private:
    std::optional<QString> m_records;
    std::optional<QString> m_api;
    void applyAddresses();

    std::unique_ptr<QCoreApplication> m_app;
};

} // namespace tessarin::probe
