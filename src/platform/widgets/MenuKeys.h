#pragma once
// The menu bar from the keyboard, the way desktop users expect it, without
// touching any caption: Alt alone moves into the menu bar, Alt and the first
// letter of a menu's caption (without its accent) opens that menu, and
// Escape in an open menu closes it and gives the keyboard focus back to the
// control that had it, so Tab and Return work on the controls again at once.

class QMenuBar;

// Sets this up for the menus Bar holds now.
void EnableMenuKeys(QMenuBar& Bar);
