#pragma once

// The designer's keyboard shortcuts, in one table. The main menu takes each item's shortcut from
// here (by the item's caption), Help > Keyboard Shortcuts lists the table, and the user's guide
// prints it at build time, so the three cannot disagree.
//
// To give a menu item a shortcut, add its line here, in its menu's group; the menu picks it up.
// Keys are Qt's portable key text ("Ctrl+Shift+N", "F11", "Esc"), one key a line.

#include <QKeySequence>
#include <QString>

#include <array>
#include <string>
#include <string_view>

namespace tavelin {

enum class ShortcutKind {
    MenuItem,     // a menu item's shortcut: the menu sets it on the item
    WindowKey,    // a key a window handles itself
    MouseAction,  // a click with modifier keys on the map
};

struct Shortcut {
    const char* group;    // the menu's title as the menu bar shows it (with its &), or the window
    const char* caption;  // the menu item's caption with its & mnemonic, or what the key does
    const char* keys;     // portable key text; for mouse actions the words shown
    ShortcutKind kind = ShortcutKind::MenuItem;
};

inline constexpr std::array Shortcuts{
    Shortcut{"&File", "&New Map (Default settings)", "Ctrl+N"},
    Shortcut{"&File", "&Clear Map (Same settings)", "Ctrl+Shift+N"},
    Shortcut{"&File", "&Open...", "Ctrl+O"},
    Shortcut{"&File", "Create &Random Map...", "Ctrl+R"},
    Shortcut{"&File", "Random with Last Settings", "F11"},
    Shortcut{"&File", "I'm Feeling Lucky!  ;-)", "F12"},
    Shortcut{"&File", "&Save", "Ctrl+S"},
    Shortcut{"&File", "Save &As...", "Ctrl+A"},
    Shortcut{"&File", "Save Map as &Image...", "Ctrl+I"},
    Shortcut{"&File", "Save &Multi-Map as Image...", "Ctrl+M"},
    Shortcut{"&File", "&Print...", "Ctrl+P"},
    Shortcut{"&File", "Map Statistics...", "Ctrl+T"},

    Shortcut{"&Edit", "&Undo", "Ctrl+Z"},
    Shortcut{"&Edit", "&Redo", "Ctrl+Y"},
    Shortcut{"&Edit", "Cu&t", "Ctrl+X"},
    Shortcut{"&Edit", "&Copy", "Ctrl+C"},
    Shortcut{"&Edit", "&Paste", "Ctrl+V"},
    Shortcut{"&Edit", "&Select Hexes", "S"},
    Shortcut{"&Edit", "Select All", "Ctrl+Shift+A"},
    Shortcut{"&Edit", "F&ill Under Pointer", "Shift+F"},

    Shortcut{"&Preview", "Full Map Preview", "F4"},
    Shortcut{"&Preview", "Upper Left Preview", "F5"},
    Shortcut{"&Preview", "Upper Right Preview", "F6"},
    Shortcut{"&Preview", "Lower Left Preview", "F7"},
    Shortcut{"&Preview", "Lower Right Preview", "F8"},

    Shortcut{"&View Options", "Zoom...", "F9"},
    Shortcut{"&View Options", "&Measure Range and Line of Sight", "M"},
    Shortcut{"&View Options", "E&nd Measuring", "Esc"},

    Shortcut{"&Help", "&User's Guide, PDF format", "F1"},

    Shortcut{"Map", "Remove the chosen layer from a hex", "Shift+click", ShortcutKind::MouseAction},
    Shortcut{"Map", "Clear every layer of a hex", "Ctrl+click", ShortcutKind::MouseAction},
    Shortcut{"Map", "End a path", "Right-click", ShortcutKind::MouseAction},
    Shortcut{"Map", "Select tool: add hexes to the selection", "Shift+drag", ShortcutKind::MouseAction},
    Shortcut{"Map", "Select tool: take hexes out of the selection", "Ctrl+drag", ShortcutKind::MouseAction},
    Shortcut{"Map", "Select tool: Select Same", "Right-click", ShortcutKind::MouseAction},
    Shortcut{"Map", "Pasting: end it", "Right-click", ShortcutKind::MouseAction},
    // Esc in the main window ends measuring (its menu item) or, when not measuring, this.
    Shortcut{"Map", "End pasting, or else clear the selection", "Esc", ShortcutKind::WindowKey},

    Shortcut{"Preview window", "Close the preview", "Esc", ShortcutKind::WindowKey},
    Shortcut{"Preview window", "Scroll a screen up", "PgUp", ShortcutKind::WindowKey},
    Shortcut{"Preview window", "Scroll a screen down", "PgDown", ShortcutKind::WindowKey},
    Shortcut{"Preview window", "Scroll up", "Up", ShortcutKind::WindowKey},
    Shortcut{"Preview window", "Scroll down", "Down", ShortcutKind::WindowKey},
    Shortcut{"Preview window", "Scroll left", "Left", ShortcutKind::WindowKey},
    Shortcut{"Preview window", "Scroll right", "Right", ShortcutKind::WindowKey},
};

// The menu item `caption`'s shortcut in the table, or nullptr when it has none.
constexpr const Shortcut* menuShortcut(std::string_view caption)
{
    for (const Shortcut& s : Shortcuts)
        if (s.kind == ShortcutKind::MenuItem && caption == s.caption)
            return &s;
    return nullptr;
}

// A caption or menu title as shown: without the & that marks the mnemonic ("&&" stands for "&").
inline std::string shownCaption(std::string_view caption)
{
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// The keys as the designer shows them ("Ctrl+Shift+N", "Esc"); mouse actions as written.
inline QString shownKeys(const Shortcut& shortcut)
{
    const QString keys = QString::fromUtf8(shortcut.keys);
    if (shortcut.kind == ShortcutKind::MouseAction)
        return keys;
    return QKeySequence(keys, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

}  // namespace tavelin
