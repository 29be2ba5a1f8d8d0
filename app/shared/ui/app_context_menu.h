#pragma once

// The one way the application opens a context menu, from one list of entries: an in-app
// list menu at an anchor, the desktop's own menu (QMenu, with submenus) on a secondary
// click, or extra entries after the standard ones of a text widget's selection menu.

#include "app/shared/theme/glyphs.h"

#include <QCoroTask>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace tessarin::ui {

struct AppMenuItem {
    QString label;
    // Run when the entry is chosen; may return a task the in-app menu waits for.
    std::function<void()> action = {};
    std::function<QCoro::Task<>()> asyncAction = {};
    std::optional<theme::Glyph> icon = std::nullopt;
    bool destructive = false;
    QList<AppMenuItem> subEntries = {};
};
using AppMenuEntries = QList<AppMenuItem>;
using AppMenuBuilder = std::function<AppMenuEntries()>;

class AppContextMenu {
public:
    // The entries in order, each entry with sub-entries replaced by its own flattened ones.
    static AppMenuEntries flatten(AppMenuEntries const& entries);

    // Opens the in-app list menu below the anchor and completes with the index of the chosen
    // entry in the flattened list (after its action has finished), or none when dismissed.
    static QCoro::Task<std::optional<int>> showMaterial(QWidget* context, QWidget* anchor, AppMenuEntries entries);
    // Runs the entry at `index` of the flattened list; an index outside it runs nothing.
    static QCoro::Task<std::optional<int>> choose(AppMenuEntries entries, std::optional<int> index);

    // The anchor's rectangle as distances from the window's left, top, right and bottom
    // edges; without an anchor or window the fixed position 100, 400, 100, 0.
    static QMargins positionFor(QWidget const* anchor);

    // A secondary click on the child opens the desktop menu of the builder's entries, built
    // at that moment; an empty list opens nothing.
    static void wrap(QWidget* child, AppMenuBuilder builder);
    // The desktop menu of the entries (the caller owns it).
    static QMenu* buildNative(AppMenuEntries const& entries, QWidget* parent = nullptr);

    // Puts a text that is not blank on the clipboard and shows a short message.
    static void copyText(
        QWidget* context, QString const& text, QString const& message = QStringLiteral("Copied to clipboard"));

    // A text widget's standard selection menu (copy, select all, ...) with the entries
    // appended, built each time the menu opens.
    static void selectionToolbar(QWidget* textWidget, AppMenuBuilder builder);
};

} // namespace tessarin::ui
