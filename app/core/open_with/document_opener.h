#pragma once
// What the open-with gate needs of the documents area: the open controller, its results
// and the link of a document tab.

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tessarin::open_with {

// What the gate needs of the documents area's open controller.

// A file to open: a path, or bytes with a file name.
struct DocsDroppedFile {
    std::optional<QString> path;
    std::optional<QByteArray> bytes;
    std::optional<QString> fileName;
    friend bool operator==(DocsDroppedFile const&, DocsDroppedFile const&) = default;
};

enum class DocsTabPolicy { focusExisting, openNew, reuseMostRecent };

// The part of a document tab that its link is made of.
struct DocsTab {
    QString documentId;
    QString uid;
    std::optional<int> page;
    QString f;
    QList<int> selectedPages;
    QString kind = QStringLiteral("generic");
    std::optional<QString> content;
};

struct OpenResult {
    enum class Kind { OpenedNew, FocusedExisting, OpenCancelled, OpenUnsupported, OpenFailed };
    Kind kind = Kind::OpenFailed;
    QString message; // for the two failure kinds
    DocsTab tab; // for the two success kinds
    QString uid;
    int page = 1;
};

// The location of a document tab: its document path with the tab's uid, page and view
// values as query. `page` and `uid` default to the tab's own (page 1 when it has none).
QString docsTabLink(DocsTab const& tab, std::optional<int> page = {}, std::optional<QString> uid = {});

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // One result per file, in order.
    virtual QCoro::Task<QList<OpenResult>> openDroppedFiles(QList<DocsDroppedFile> files, DocsTabPolicy policy) = 0;
};

}
