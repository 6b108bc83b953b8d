#pragma once
// The standard question: a warning message box with the buttons OK and
// Cancel, OK the default, centred on the screen. Escape and closing the box
// count as Cancel. The button texts are Qt's own, in Slovak once the
// program's translations are installed.
#include <QString>

class QWidget;

// Asks Text and waits for the answer; true only when the user chose OK.
// Parent is blocked while it is open; the box comes up in the middle of the
// screen Parent is on.
bool MessageDlg(QWidget* Parent, const QString& Text);
