#pragma once
// Qt's own texts (standard buttons, file choosers) in the user's language.

class QCoreApplication;

// Installs Qt's translations for the language of the default locale, when
// they are installed on the system; true when they were found.
bool InstallQtTranslations(QCoreApplication& Application);
