#pragma once

// The application's own files that no assistant tool may touch: the preferences file (it
// holds the backend session token), the secret store with its key file and the key's
// private folder, and the local database with SQLite's companion files. The model's file
// tools run without approval, so without this gate a read call could hand those secrets to
// a model provider.

#include <QString>
#include <QStringList>

namespace tessarin::agent_harness {

class ProtectedPaths {
public:
    ProtectedPaths() = default;
    ProtectedPaths(QStringList files, QStringList folders);

    // The application's own data files in their standard places (the application name must
    // be set before this is called, as for every standard path).
    static ProtectedPaths applicationOwnData();

    QStringList const& files() const { return m_files; }
    QStringList const& folders() const { return m_folders; }

    // Whether an absolute path names a protected file, a protected folder or anything inside
    // one, after "." and ".." segments and symbolic links are resolved. A path that does not
    // exist yet is judged by its deepest existing ancestor plus the rest, so that a write
    // through a linked folder is caught as well.
    bool covers(QString const& absolutePath) const;

    // The refusal's text.
    static QString refusalMessage();

private:
    QStringList m_files;
    QStringList m_folders;
};

// The path with "." and ".." resolved and every symbolic link of its existing part
// followed; the missing rest is appended as written (after "." and ".." are resolved).
QString canonicalForm(QString const& absolutePath);

} // namespace tessarin::agent_harness
