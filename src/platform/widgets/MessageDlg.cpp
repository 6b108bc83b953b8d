#include "platform/widgets/MessageDlg.h"

#include <QMessageBox>
#include <QPushButton>

bool MessageDlg(QWidget* Parent, const QString& Text) {
  QMessageBox Box(QMessageBox::Warning, QStringLiteral("Upozornenie"), Text,
                  QMessageBox::Ok | QMessageBox::Cancel, Parent);
  Box.setDefaultButton(QMessageBox::Ok);
  Box.setEscapeButton(QMessageBox::Cancel);
  Box.exec();
  return Box.clickedButton() == Box.button(QMessageBox::Ok);
}
