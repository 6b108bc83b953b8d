#include "platform/widgets/MessageDlg.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

bool MessageDlg(QWidget* Parent, const QString& Text) {
  QMessageBox Box(QMessageBox::Warning, QStringLiteral("Upozornenie"), Text,
                  QMessageBox::Ok | QMessageBox::Cancel, Parent);
  Box.setDefaultButton(QMessageBox::Ok);
  Box.setEscapeButton(QMessageBox::Cancel);
  // Qt's Slovak catalogue has no text for this button; where Qt left it in
  // English on a Slovak system, the program gives it its Slovak name.
  QAbstractButton* Cancel = Box.button(QMessageBox::Cancel);
  if (QLocale().language() == QLocale::Slovak && Cancel->text() == QLatin1String("Cancel"))
    Cancel->setText(QStringLiteral("Zrušiť"));
  Box.exec();
  return Box.clickedButton() == Box.button(QMessageBox::Ok);
}
