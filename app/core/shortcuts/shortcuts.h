#pragma once

// Keyboard handling that belongs to no single editor.
//
// Offers:
//   KeyPress, Activator, chord, commandChords, chordText, ActivatorMap, dispatch: key events
//     as plain values, chords written one way (Cmd bound and shown as Ctrl on Linux), maps
//   tabCycleShortcuts, docsTabCommandBindings, closeTabShortcutBindings,
//     panelStartShortcutBindings and their matchers: the tab vocabulary
//   SidebarShortcuts, QuickOpenShortcuts, NewChatShortcuts: the shell's wrappers, with
//     scoped bindings and a fallback handler
//   AppFocusPane, PaneFocusController, PaneFocusScope, PaneShortcutTarget,
//     shellPaneOwnsShortcuts: keyboard panes (pane_focus.h)
//   ArrowFocusTraversal: arrow-key traversal within the panes
//   VimScrollKeyHandler, ScrollKeyRegion: vim-style scrolling

#include "app/core/shortcuts/activator.h"
#include "app/core/shortcuts/arrow_focus_traversal.h"
#include "app/core/shortcuts/key_press.h"
#include "app/core/shortcuts/pane_focus.h"
#include "app/core/shortcuts/scroll_key_region.h"
#include "app/core/shortcuts/shell_shortcuts.h"
#include "app/core/shortcuts/tab_shortcuts.h"
#include "app/core/shortcuts/vim_scroll.h"
