#pragma once

#include "program/command_state.h"

#include <QString>

#include <array>
#include <vector>

namespace qv {

// One entry of a menu of the main window. A separator has an empty name
// unless the program names it (mnuSep9); a recent-file entry has recent >= 0.
struct MenuItemDef {
    QString name;
    QString caption;    // "-" for a separator, "&" marks the access key
    QString shortcut;   // portable key text ("Ctrl+O", "Del"), empty for none
    int helpTopic = 0;  // 0: no topic
    Command command = Command::Count_;
    int recent = -1;
    bool visible = true;

    bool separator() const { return caption == QLatin1String("-"); }
};

struct MenuDef {
    QString name;
    QString caption;
    std::vector<MenuItemDef> items;
};

// The menu bar of the main window, left to right.
const std::vector<MenuDef>& MainMenus();

// One button of the toolbar strip. The left edges (twips) are those of the
// original layout; a gap wider than nothing between two edges starts a group.
struct ToolButtonDef {
    int left = 0;
    Command command = Command::Count_;
    QString tip;
    QString icon;  // resource name under :/icons
};

inline constexpr int kToolButtonWidth = 360;  // twips
const std::array<ToolButtonDef, 10>& ToolButtons();

}  // namespace qv
