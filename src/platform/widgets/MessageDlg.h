#pragma once
// The standard question: a warning message box with the buttons OK and
// Cancel, OK the default. Escape and closing the box count as Cancel. The
// button texts are Qt's own, in the user's language when Qt's translations
// for it are loaded.
#include <QString>

class QWidget;

// Asks Text and waits for the answer; true only when the user chose OK.
// Parent centres the box and is blocked while it is open.
bool MessageDlg(QWidget* Parent, const QString& Text);
