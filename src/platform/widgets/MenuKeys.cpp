#include "platform/widgets/MenuKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QTimer>

namespace {

// The key of a caption's first letter: "Úpravy" gives U, as on keyboards
// without accented letters; 0 for a caption that starts with no letter.
int LetterKey(const QString& Caption) {
  const QString Plain = Caption.left(1).normalized(QString::NormalizationForm_D);
  if (Plain.isEmpty()) return 0;
  const QChar Letter = Plain.at(0).toUpper();
  return Letter >= QLatin1Char('A') && Letter <= QLatin1Char('Z') ? Letter.unicode() : 0;
}

// Opens Menu from the bar with its first item highlighted, as a mnemonic does.
void OpenFromKeyboard(QMenuBar& Bar, QMenu& Menu) {
  Bar.setActiveAction(Menu.menuAction());
  for (QAction* Item : Menu.actions())
    if (!Item->isSeparator() && Item->isEnabled() && Item->isVisible()) {
      Menu.setActiveAction(Item);
      break;
    }
}

// Once an open menu has handled Escape, the bar is left as well, which
// gives the focus back to the control that had it before the menu.
class TEscapeLeavesTheBar : public QObject {
 public:
  TEscapeLeavesTheBar(QMenuBar& Bar) : QObject(&Bar), FBar(&Bar) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
      QTimer::singleShot(0, FBar, [Bar = FBar] {
        if (Bar.isNull() || !Bar->hasFocus() || QApplication::activePopupWidget() != nullptr) return;
        QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(Bar, &Escape);
      });
    return QObject::eventFilter(Watched, Event);
  }

 private:
  QPointer<QMenuBar> FBar;
};

}  // namespace

void EnableMenuKeys(QMenuBar& Bar) {
  auto* Escape = new TEscapeLeavesTheBar(Bar);
  QSet<int> Taken;
  for (QAction* Title : Bar.actions()) {
    QMenu* Menu = Title->menu();
    if (Menu == nullptr) continue;
    Menu->installEventFilter(Escape);
    const int Key = LetterKey(Title->text());
    if (Key == 0 || Taken.contains(Key)) continue;
    Taken.insert(Key);
    auto* Shortcut =
        new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(Key))), Bar.window());
    Shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(Shortcut, &QShortcut::activated, &Bar, [&Bar, Menu = QPointer<QMenu>(Menu)] {
      if (!Menu.isNull()) OpenFromKeyboard(Bar, *Menu);
    });
  }
}
