#include "window/help/HelpWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "window/help/HelpPages.h"

const QUrl THelpWindow::GuideUrl(QStringLiteral("qrc:/help/navod.html"));
const QUrl THelpWindow::KeysUrl(QStringLiteral("qrc:/help/klavesy.html"));

namespace {

// The key list is made from the program's own table when it is asked for;
// the guide and its pictures come from the resources.
class THelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int Type, const QUrl& Name) override {
    if (Type == QTextDocument::HtmlResource && Name == THelpWindow::KeysUrl) return HelpKeysPage();
    return QTextBrowser::loadResource(Type, Name);
  }
};

}  // namespace

THelpWindow::THelpWindow(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Pomocník"));
  // The application's font, not the main window's small one.
  setFont(QApplication::font());
  // Beside the main window, not over it: the window stays open while the
  // user works.
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  FBrowser = new THelpBrowser(this);
  FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
  FBrowser->setOpenExternalLinks(false);
  FBrowser->setOpenLinks(true);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(FBrowser);
  connect(FBrowser, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(QStringLiteral("Pomocník – ") + FBrowser->documentTitle()); });
  resize(680, 620);
}

void THelpWindow::ShowPage(THelpPage Page) {
  FBrowser->setSource(Page == THelpPage::Guide ? GuideUrl : KeysUrl);
  show();
  raise();
  activateWindow();
}

THelpWindow* ShowHelp(QWidget* Owner, THelpPage Page) {
  // Found by its name: the classes declare no meta-object of their own.
  auto* Window = static_cast<THelpWindow*>(
      Owner->findChild<QDialog*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly));
  if (Window == nullptr) Window = new THelpWindow(Owner);
  Window->ShowPage(Page);
  return Window;
}

void ShowAbout(QWidget* Owner) { QMessageBox::about(Owner, QStringLiteral("O programe"), AboutText()); }
