#pragma once
// What a launch asks for: the files on its command line and the desktop's activation token.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tessarin::host {

// The files named on the command line, as absolute paths: file:// URLs become local
// paths, relative paths are taken from `workingFolder` (the running instance may have
// another), other URLs are not files and are left out, and options (beginning with "-",
// until a "--") are skipped.
QStringList commandLineFiles(QStringList const& arguments, QString const& workingFolder);

// The desktop's token that lets the running instance take the focus for this launch:
// XDG_ACTIVATION_TOKEN (Wayland), else DESKTOP_STARTUP_ID (X11).
QByteArray launchActivationToken();

}
