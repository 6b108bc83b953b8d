#pragma once
// The help window: the Slovak guide and the key list, read inside the
// program from its resources (no browser, no network). One window per main
// window, opened again where it was; Escape closes it.
#include <QDialog>

class QTextBrowser;

enum class THelpPage { Guide, Keys };

class THelpWindow : public QDialog {
 public:
  explicit THelpWindow(QWidget* Owner);

  // Shows Page and brings the window to the front.
  void ShowPage(THelpPage Page);
  QTextBrowser* Browser() const { return FBrowser; }

  // The addresses of the two pages among the resources.
  static const QUrl GuideUrl;
  static const QUrl KeysUrl;

 private:
  QTextBrowser* FBrowser;
};

// Owner's help window at Page, made on first use.
THelpWindow* ShowHelp(QWidget* Owner, THelpPage Page);

// "O programe": the name, version, licence and Qt version, in a message box.
void ShowAbout(QWidget* Owner);
