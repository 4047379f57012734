#pragma once
// The main menu as data: its tree of items by Name, the rules that decide
// which items exist, and the copy of the menu into the navigation trees.
#include "core/windows/WindowCatalogue.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QTreeWidgetItem;
class QWidget;

enum class MenuKind : char {
    Menu,            // a top menu or a sub-menu
    Window,          // opens the window that claims it in the catalogue
    Separator,
    HiddenSeparator, // stands in the tree but is never shown
    Command,         // the main window's own command
};

struct MenuEntry {
    const char* name;  // component Name; "" for a separator
    const char* under; // the sub-menu that holds it; "" for the top menus
    const char* zh;
    const char* en;
    MenuKind kind;
    // How a window item opens its window: the claiming window must be
    // registered in this mode.
    WindowOpenMode mode = WindowOpenMode::Inner;
    // A modal window owned by the application, not the main window.
    bool ownedByApplication = false;
    const char* shortcut = "";

    QString caption() const;
    bool isSeparator() const { return kind == MenuKind::Separator || kind == MenuKind::HiddenSeparator; }
};

namespace MainMenuTree {
// Every row, in menu order.
const std::vector<MenuEntry>& entries();
// The row of that Name, without regard to case; null when none.
const MenuEntry* entry(const QString& name);
// The Names from the top menu down to the item of that Name (the item
// last); empty when the tree has no such item.
QStringList path(const QString& name);
// What is wrong with the windows' claims: an item the tree lacks or that is
// no window item, an item two windows claim, a window registered in another
// mode than its item opens it in.
QStringList claimErrors(const std::vector<WindowClassInfo>& windows);
// The rows that exist, in menu order: items for which available says so,
// sub-menus with an item below them, separators between two existing items
// of their sub-menu (a run of separators stands as one).
std::vector<const MenuEntry*> present(const std::function<bool(const MenuEntry&)>& available);
} // namespace MainMenuTree

// A menu caption as the tiles and trees show it: without its keyboard
// accelerator ("资料管理(&A)" shows as "资料管理", "&File" as "File").
QString ShownCaption(const QString& menuCaption);

// Data of a navigation-tree node: the item's Name, its image index and its
// selected-image index (0 sub-menu or collapsed, 1 expanded, 2 command).
enum MenuNodeRole { NodeName = 0x0100, NodeImage, NodeSelectedImage };

// Copies the sub-items of menu (a menu bar or a menu) below parent, one node
// per visible item with a caption, and applies the menu rules to the real
// menu: a separator is hidden, and so is a sub-menu that holds no command.
// Returns whether menu holds any command, visible or not. Without parent no
// nodes are made at any depth.
bool FillMenuTree(QWidget* menu, QTreeWidgetItem* parent);
