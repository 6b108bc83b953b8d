#include "platform/widgets/MessageDlg.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

namespace {

// A question comes up in the middle of the screen its window is on, not in
// the middle of the window.
class TScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* Event) override {
    QMessageBox::showEvent(Event);  // the box takes its final size here
    QScreen* Screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (Screen)
      move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), Screen->availableGeometry())
               .topLeft());
  }
};

}  // namespace

bool MessageDlg(QWidget* Parent, const QString& Text) {
  TScreenCentredBox Box(QMessageBox::Warning, QStringLiteral("Upozornenie"), Text,
                        QMessageBox::Ok | QMessageBox::Cancel, Parent);
  Box.setDefaultButton(QMessageBox::Ok);
  Box.setEscapeButton(QMessageBox::Cancel);
  Box.exec();
  return Box.clickedButton() == Box.button(QMessageBox::Ok);
}
