#pragma once
// Qt's own texts (standard buttons, file choosers, the edit menus of text
// fields) in Slovak, whatever the system's language: the program speaks
// Slovak, so Qt's widgets in it speak Slovak too.

class QCoreApplication;

// Installs Qt's Slovak catalogue, then the program's own Slovak texts for
// what that catalogue lacks or gets wrong, and makes Slovak the default
// locale (the system's stays what it is: the user's decimal separator). True
// when Qt's catalogue was found; without it only the program's own texts are
// Slovak.
bool InstallQtTranslations(QCoreApplication& Application);

// Removes what InstallQtTranslations installed (for tests that compare).
void RemoveQtTranslations(QCoreApplication& Application);
