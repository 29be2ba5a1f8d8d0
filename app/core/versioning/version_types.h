#pragma once
// The version store's records and enumerations, with their stored names.

#include <QString>

namespace tessarin::versioning {

// Who made a change; stored by name in the versions table.
enum class VersionAuthor { agent, user, system };
// What a version records; stored by name in the versions table.
enum class VersionChangeKind { created, modified, deleted, restored };
// What a version's preview holds; stored by name in the versions table.
enum class PreviewKind { none, text, image };

QString nameOf(VersionAuthor author);
QString nameOf(VersionChangeKind kind);
QString nameOf(PreviewKind kind);

// Reads a stored preview kind: "text" and "image" after trimming, anything else none.
PreviewKind parsePreviewKind(QString const& stored);

// A small excerpt of a version's content. An image preview has no text (the picture is the
// stored content itself); a text preview holds at most `maxPreviewUnits` UTF-16 units.
struct VersionPreview {
    PreviewKind kind = PreviewKind::none;
    QString text;
    bool truncated = false;

    static VersionPreview empty() { return {}; }
    static VersionPreview image() { return { PreviewKind::image, {}, false }; }
    bool operator==(VersionPreview const&) const = default;
};

} // namespace tessarin::versioning
