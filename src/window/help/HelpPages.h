#pragma once
// What the "Pomocník" menu shows besides the guide itself (which is a page
// among the program's resources, help/navod.html): the list of the window's
// keys and the text of "O programe".
#include <QString>
#include <QStringList>
#include <vector>

// One row of the key list: its keys in Qt's portable form ("Ctrl+Z",
// "Alt+S") and what they do.
struct THelpKey {
  QStringList Keys;
  QString What;
};

// Every key of the window: the actions' shortcuts, the menus' Alt+letter,
// and the keys of moving around the controls.
const std::vector<THelpKey>& HelpKeys();

// The key list as a page of the help window.
QString HelpKeysPage();

// "O programe": the name, the version, the licence and the Qt version.
QString AboutText();
