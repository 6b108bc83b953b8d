#pragma once
// Driving the real main window in tests: a fixture that shows a fresh
// window, mouse and keyboard input sent through the window system path, and
// a dialog answerer that finds the live message box or file chooser and
// answers it the way a user does (a click, a key, a typed name).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "window/Unit1.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }
inline void PrintTo(const QStringList& Texts, std::ostream* Out) {
  *Out << '[' << Texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

// How the user answers a message box.
enum class TAnswer { ClickOk, ClickCancel, PressEscape, PressEnter, CloseBox };

// Every way of answering a question, and whether the answer means OK.
struct TAnswerCase {
  const char* Name;
  TAnswer Answer;
  bool IsOk;
};
inline void PrintTo(const TAnswerCase& C, std::ostream* Out) {
  *Out << C.Name << (C.IsOk ? " (means OK)" : " (means cancel)");
}
inline const TAnswerCase AllAnswers[] = {{"ok", TAnswer::ClickOk, true},
                                         {"enter", TAnswer::PressEnter, true},
                                         {"cancel", TAnswer::ClickCancel, false},
                                         {"escape", TAnswer::PressEscape, false},
                                         {"closed", TAnswer::CloseBox, false}};

// How the user answers a file chooser.
struct TFileAnswer {
  bool Cancel = false;
  QString TypedName;  // typed into the name field, then Enter
  QString NameFilter;  // when given, the type of file chosen before
};

// What a dialog looked like when it came up.
struct TSeenDialog {
  bool IsFileDialog = false;
  // Message boxes.
  QString Text;
  QString Title;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
  QStringList ButtonTexts;  // in the order of the standard buttons; a chooser's in its order
  // File choosers.
  QStringList LabelTexts;      // "look in", "file name", "files of type"
  bool QtsOwnChooser = false;  // not the desktop's native one
  bool SlovakDetails = false;  // sizes and dates through the program's Slovak columns
  QFileDialog::AcceptMode AcceptMode = QFileDialog::AcceptOpen;
  QString Directory;
  QString PresetName;  // the text of the name field
  QStringList NameFilters;
  QString SelectedFilter;  // the type of file chosen as it came up
  bool ConfirmsOverwrite = false;
  QString DefaultSuffix;
};

// Answers the dialogs that come up, in order. A dialog that comes up with no
// answer left is recorded and cancelled, so a test never hangs; the fixture
// then fails the test.
class TDialogs {
 public:
  TDialogs();
  ~TDialogs();

  // The next dialog is a message box answered with Answer. With a delay the
  // answer comes that many milliseconds after the box came up, and Before
  // runs just before it.
  void Expect(TAnswer Answer, int DelayMs = 0, std::function<void()> Before = {});
  void ExpectFile(TFileAnswer Answer);
  void ExpectFile(const QString& TypedName) { ExpectFile(TFileAnswer{false, TypedName, QString()}); }
  void ExpectFileCancel() { ExpectFile(TFileAnswer{true, QString(), QString()}); }

  // Called while a dialog may be waiting: answers it if one is up.
  void Poll();

  bool AllAnswered() const { return FPending.empty(); }
  int Unexpected() const { return FUnexpected; }
  const std::vector<TSeenDialog>& Seen() const { return FSeen; }
  // Texts of the message boxes seen so far.
  QStringList MessageTexts() const;
  void ClearSeen() { FSeen.clear(); }

 private:
  struct TStep {
    bool File;
    TAnswer Answer;
    TFileAnswer FileAnswer;
    int DelayMs = 0;
    std::function<void()> Before;
  };
  void AnswerBox(QMessageBox* Box, TAnswer Answer);
  void AnswerFile(QFileDialog* Dialog, const TFileAnswer& Answer);

  QTimer FTimer;
  std::deque<TStep> FPending;
  std::vector<TSeenDialog> FSeen;
  int FUnexpected = 0;
  bool FBusy = false;
  QWidget* FWaitingFor = nullptr;  // the dialog whose delayed answer is due
  QElapsedTimer FUpSince;
};

class TWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TForm1& Form() const { return *FForm; }
  TMassSpring& Scene() { return *MassSpring; }

  // Input through the window system, at Image1's coordinates.
  QPoint ToWindow(int X, int Y) const;
  void Press(int X, int Y, Qt::MouseButton Button = Qt::LeftButton);
  void Release(int X, int Y, Qt::MouseButton Button = Qt::LeftButton);
  void Click(int X, int Y, Qt::MouseButton Button = Qt::LeftButton);
  void DoubleClick(int X, int Y, Qt::MouseButton Button = Qt::LeftButton);
  void Move(int X, int Y);
  // A key press and release as the window system delivers it to the window
  // (shortcuts first, then the focused control).
  void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
  // Chooses a mode with a click on its radio button.
  void ChooseMode(QRadioButton* Button);
  // The menu open on the screen, or null; whether one opens within a while.
  QMenu* OpenMenu() const;
  bool MenuOpens();
  // Opens a menu of the bar with Alt and its letter, and clicks Item in it.
  void ClickMenuItem(Qt::Key Letter, QAction* Item);
  void ActivateForm();

  // Waits (running the event loop) until Condition holds or Ms pass.
  template <class F>
  bool WaitFor(F&& Condition, int Ms = 3000);

  // Ticks of the animation timer (Timer1) since the window was made.
  int Ticks() const { return FTicks; }
  // Waits until the animation has ticked Count more times; false if it has
  // not within a few seconds.
  bool WaitForTicks(int Count);
  // Runs the event loop for as long as Count ticks of the animation take,
  // measured by a timer of the same interval of the test's own: a test that
  // expects nothing to happen while the animation is stopped waits long
  // enough for it to have happened.
  void WaitTickTimes(int Count);

  // The colour of a pixel of the drawing area's bitmap, as 0xRRGGBB.
  unsigned Pixel(int X, int Y);

  // Positions, masses and springs of every vertex, to compare scenes.
  std::string SceneState() const;

  // A chain of five vertices of mass 1.5 hanging from a fixed one at
  // (300, 50), 31 pixels right and 7 down each, joined by springs of rest
  // length 30: it swings for long without tearing.
  void AddHangingChain();
  // The scene text the headless tool's step gives after Steps steps of
  // Text, in the window's drawing area, with its tearing switch and decimal
  // separator.
  std::string ToolSteps(const std::string& Text, long long Steps);

  // Two vertices joined by a spring of rest length 0, on which a step with
  // tearing on fails.
  void AddZeroLengthSpring();
  // The failed step was reported once, as an error, and the animation is
  // stopped.
  void ExpectOneFailedStepReport();

  TDialogs Dialogs;
  QTemporaryDir TempDir;
  QString TempPath(const QString& Name) const { return TempDir.filePath(Name); }

 private:
  std::unique_ptr<TForm1> FForm;
  int FTicks = 0;
};

template <class F>
bool TWindowTest::WaitFor(F&& Condition, int Ms) {
  QElapsedTimer Clock;
  Clock.start();
  while (!Condition()) {
    if (Clock.elapsed() > Ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Writes Bytes to FileName (raw, no line end added).
void WriteBytes(const QString& FileName, const QByteArray& Bytes);
QByteArray ReadBytes(const QString& FileName);
