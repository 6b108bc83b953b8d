/*
 * Plays the user in tests of the main window. A 5 ms timer looks for a modal message box or file
 * chooser, records what it shows and answers it from a queue, in the order the test filled it. The
 * timer also fires inside a dialog's own event loop, so a test queues its answers before it
 * triggers the dialog. The fixture makes a new form for each test, counts its animation ticks and
 * sends input to the form's window. At teardown, leftover answers or unexpected dialogs fail the
 * test.
 */
#include "WindowTestSupport.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractProxyModel>
#include <QTest>
#include <sstream>
#include <typeinfo>

#include "platform/core/NumberText.h"
#include "platform/widgets/FileDialogs.h"
#include "tool/SimTool.h"

// ---- Dialogs ----

TDialogs::TDialogs() {
  FTimer.setInterval(5);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
  FTimer.start();
}

TDialogs::~TDialogs() { FTimer.stop(); }

void TDialogs::Expect(TAnswer Answer, int DelayMs, std::function<void()> Before) {
  FPending.push_back(TStep{false, Answer, {}, DelayMs, std::move(Before)});
}

// ClickCancel only fills the slot here: Poll hands a file step's FileAnswer to AnswerFile and does
// not read its Answer.
void TDialogs::ExpectFile(TFileAnswer Answer) {
  FPending.push_back(TStep{true, TAnswer::ClickCancel, std::move(Answer), 0, {}});
}

QStringList TDialogs::MessageTexts() const {
  QStringList Texts;
  for (const TSeenDialog& Seen : FSeen)
    if (!Seen.IsFileDialog) Texts << Seen.Text;
  return Texts;
}

void TDialogs::Poll() {
  if (FBusy) return;
  QWidget* Modal = QApplication::activeModalWidget();
  if (Modal == nullptr || !Modal->isVisible()) return;
  auto* Box = qobject_cast<QMessageBox*>(Modal);
  auto* File = qobject_cast<QFileDialog*>(Modal);
  // Other modal widgets are left alone, neither recorded nor counted.
  if (Box == nullptr && File == nullptr) return;
  // The delay runs from the first poll that sees the dialog. With DelayMs 50 that poll starts the
  // clock and returns, and later polls return until 50 ms have passed. Nothing is recorded before
  // then, so a waiting dialog enters FSeen once.
  if (!FPending.empty() && FPending.front().DelayMs > 0) {
    if (FWaitingFor != Modal) {
      FWaitingFor = Modal;
      FUpSince.start();
    }
    if (FUpSince.elapsed() < FPending.front().DelayMs) return;
  }
  // Forgetting the dialog makes the next delayed one start its own clock, even if it is created at
  // the same address.
  FWaitingFor = nullptr;

  // Before and the simulated input may run the event loop, where FTimer can fire again. The flag
  // keeps such a nested poll from answering the same dialog twice.
  FBusy = true;
  TSeenDialog Seen;
  if (Box) {
    Seen.Text = Box->text();
    Seen.Title = Box->windowTitle();
    Seen.Icon = Box->icon();
    Seen.Buttons = Box->standardButtons();
    Seen.DefaultButton =
        Box->defaultButton() ? Box->standardButton(Box->defaultButton()) : QMessageBox::NoButton;
    // Button texts are taken in this fixed order, OK first, however the platform lays the buttons
    // out.
    for (QMessageBox::StandardButton Button : {QMessageBox::Ok, QMessageBox::Cancel})
      if (QAbstractButton* Shown = Box->button(Button)) Seen.ButtonTexts << Shown->text();
  } else {
    Seen.IsFileDialog = true;
    Seen.Title = File->windowTitle();
    Seen.QtsOwnChooser = File->testOption(QFileDialog::DontUseNativeDialog);
    // A fresh proxy is made only to compare dynamic types; it has no parent, so the unique_ptr
    // deletes it. The null check must come first, as typeid of a dereferenced null pointer throws.
    const std::unique_ptr<QAbstractProxyModel> Slovak(NewSlovakFileDetails(nullptr));
    Seen.SlovakDetails = File->proxyModel() != nullptr && typeid(*File->proxyModel()) == typeid(*Slovak);
    if (auto* Buttons = File->findChild<QDialogButtonBox*>())
      for (QAbstractButton* Button : Buttons->buttons()) Seen.ButtonTexts << Button->text();
    // These are the object names inside Qt's own chooser. A label that is not found is skipped, so
    // LabelTexts can be shorter than three.
    for (const char* Label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
      if (auto* Shown = File->findChild<QLabel*>(QLatin1String(Label))) Seen.LabelTexts << Shown->text();
    Seen.AcceptMode = File->acceptMode();
    Seen.Directory = File->directory().absolutePath();
    if (auto* Name = File->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      Seen.PresetName = Name->text();
    Seen.NameFilters = File->nameFilters();
    Seen.SelectedFilter = File->selectedNameFilter();
    Seen.ConfirmsOverwrite = !File->testOption(QFileDialog::DontConfirmOverwrite);
    Seen.DefaultSuffix = File->defaultSuffix();
  }
  // Recorded before the answer, so Before can already find this dialog in Seen().
  FSeen.push_back(Seen);

  // The kind must match too. If a chooser is expected and a message box comes up, the box is
  // escaped and counted, and the chooser's step stays queued, so both AllAnswered() and
  // Unexpected() report it.
  const bool Fits = !FPending.empty() && FPending.front().File == (File != nullptr);
  if (!Fits) {
    ++FUnexpected;
    if (Box)
      AnswerBox(Box, TAnswer::PressEscape);
    else
      AnswerFile(File, TFileAnswer{true, QString(), QString()});
  } else {
    // Copied, because pop_front destroys the queue's element while its Before and answer are still
    // needed.
    const TStep Step = FPending.front();
    FPending.pop_front();
    if (Step.Before) Step.Before();
    if (Box)
      AnswerBox(Box, Step.Answer);
    else
      AnswerFile(File, Step.FileAnswer);
  }
  FBusy = false;
}

void TDialogs::AnswerBox(QMessageBox* Box, TAnswer Answer) {
  switch (Answer) {
    case TAnswer::ClickOk:
      // If the box has no such button nothing is clicked, and the visibility check below deals
      // with the box.
      if (QAbstractButton* Ok = Box->button(QMessageBox::Ok)) QTest::mouseClick(Ok, Qt::LeftButton);
      break;
    case TAnswer::ClickCancel:
      if (QAbstractButton* Cancel = Box->button(QMessageBox::Cancel))
        QTest::mouseClick(Cancel, Qt::LeftButton);
      break;
    case TAnswer::PressEscape:
      QTest::keyClick(Box, Qt::Key_Escape);
      break;
    case TAnswer::PressEnter:
      QTest::keyClick(Box, Qt::Key_Return);
      break;
    case TAnswer::CloseBox:
      Box->close();
      break;
  }
  // A box that is still up was not answered by the user's gesture: close it
  // so the test goes on, and count it as a fault.
  if (Box->isVisible()) {
    ++FUnexpected;
    Box->done(QMessageBox::Cancel);
  }
}

void TDialogs::AnswerFile(QFileDialog* Dialog, const TFileAnswer& Answer) {
  if (Answer.Cancel) {
    QTest::keyClick(Dialog, Qt::Key_Escape);
  } else if (auto* Name = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    // The user goes to the nearest folder that exists on the way to the file,
    // types the rest of the path into the name field and presses Enter.
    QDir Folder = QFileInfo(Answer.TypedName).absoluteDir();
    // For /data/new/a.txt where only /data exists, Folder climbs to /data and the name field gets
    // new/a.txt.
    while (!Folder.exists() && Folder.cdUp()) {
    }
    Dialog->setDirectory(Folder);
    // Folder and filter are set before the name, so whatever they do to the name field is
    // overwritten by the typed text.
    if (!Answer.NameFilter.isEmpty()) Dialog->selectNameFilter(Answer.NameFilter);
    // Typing into the field with the focus drops the file marked in the
    // list (the preset one); the focus may not come offscreen, so drop it here.
    for (QAbstractItemView* View : Dialog->findChildren<QAbstractItemView*>())
      if (View->selectionModel() != nullptr) View->selectionModel()->clearSelection();
    Name->setFocus();
    Name->setText(Folder.relativeFilePath(Answer.TypedName));
    QTest::keyClick(Name, Qt::Key_Return);
  }
  // Reached with the chooser still up when it refused the name or has no field called
  // fileNameEdit. Rejecting it ends its event loop, so the test can go on.
  if (Dialog->isVisible()) {
    ++FUnexpected;
    Dialog->reject();
  }
}

// ---- Window fixture ----

void TWindowTest::SetUp() {
  // A failed ASSERT here leaves SetUp, and GoogleTest then skips the test body but still runs
  // TearDown.
  ASSERT_TRUE(TempDir.isValid());
  // A global setting, so it is put back for each test, before the form is built.
  FormatSettings.DecimalSeparator = '.';
  FForm = std::make_unique<TForm1>();
  // FForm owns the form; Form1 is a plain pointer to the same object.
  Form1 = FForm.get();
  QObject::connect(FForm->Timer1, &QTimer::timeout, [this] { ++FTicks; });
  FForm->show();
  ActivateForm();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
  // The scene helpers dereference MassSpring without a check of their own.
  ASSERT_NE(MassSpring, nullptr);
}

void TWindowTest::TearDown() {
  // EXPECT rather than ASSERT, so the form is destroyed even when a check fails.
  EXPECT_TRUE(Dialogs.AllAnswered()) << "a dialog the test answered never came up";
  EXPECT_EQ(Dialogs.Unexpected(), 0) << "dialogs came up that the test did not expect: "
                                     << Dialogs.MessageTexts().join(QStringLiteral(" | ")).toStdString();
  FForm.reset();
}

bool TWindowTest::WaitForTicks(int Count) {
  // Counts from now: after 5 ticks, a Count of 3 waits for FTicks to reach 8.
  const int Until = FTicks + Count;
  return WaitFor([&] { return FTicks >= Until; });
}

void TWindowTest::WaitTickTimes(int Count) {
  QTimer Witness;
  // The interval can be read while Timer1 is stopped. Count times the interval has to fit in
  // WaitFor's default 3000 ms: at 20 ms, a Count of 3 takes about 60 ms.
  Witness.setInterval(FForm->Timer1->interval());
  int Seen = 0;
  QObject::connect(&Witness, &QTimer::timeout, [&Seen] { ++Seen; });
  Witness.start();
  ASSERT_TRUE(WaitFor([&] { return Seen >= Count; })) << "the witness timer did not tick";
}

void TWindowTest::ActivateForm() {
  FForm->activateWindow();
  // Offscreen windows become active at once; others may take a moment.
  (void)QTest::qWaitForWindowActive(FForm.get(), 2000);
}

QPoint TWindowTest::ToWindow(int X, int Y) const { return Form().Image1->mapTo(FForm.get(), QPoint(X, Y)); }

void TWindowTest::Press(int X, int Y, Qt::MouseButton Button) {
  // Sent to the QWindow rather than to Image1, so Qt itself picks the widget under the point, as
  // it does for real input.
  QTest::mousePress(FForm->windowHandle(), Button, Qt::NoModifier, ToWindow(X, Y));
}

void TWindowTest::Release(int X, int Y, Qt::MouseButton Button) {
  QTest::mouseRelease(FForm->windowHandle(), Button, Qt::NoModifier, ToWindow(X, Y));
}

void TWindowTest::Click(int X, int Y, Qt::MouseButton Button) {
  QTest::mouseClick(FForm->windowHandle(), Button, Qt::NoModifier, ToWindow(X, Y));
}

void TWindowTest::DoubleClick(int X, int Y, Qt::MouseButton Button) {
  QTest::mouseDClick(FForm->windowHandle(), Button, Qt::NoModifier, ToWindow(X, Y));
}

void TWindowTest::Move(int X, int Y) { QTest::mouseMove(FForm->windowHandle(), ToWindow(X, Y)); }

void TWindowTest::Key(Qt::Key KeyCode, Qt::KeyboardModifiers Modifiers) {
  // The user types into the main window (a dialog that just closed may
  // have left no window active on the offscreen platform).
  if (QApplication::activeWindow() != FForm.get()) ActivateForm();
  QTest::keyClick(FForm->windowHandle(), KeyCode, Modifiers);
}

void TWindowTest::ChooseMode(QRadioButton* Button) {
  // A radio button reacts only on its indicator and label, so a click in the middle of a wide one
  // could miss. Six pixels from the left edge hits the indicator.
  QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, QPoint(6, Button->height() / 2));
}

QMenu* TWindowTest::OpenMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

bool TWindowTest::MenuOpens() {
  return WaitFor([&] { return OpenMenu() != nullptr; });
}

void TWindowTest::ClickMenuItem(Qt::Key Letter, QAction* Item) {
  Key(Letter, Qt::AltModifier);
  ASSERT_TRUE(MenuOpens()) << "no menu opened";
  QMenu* Menu = OpenMenu();
  // Checked before the click, because the geometry of an action from another menu is an empty
  // rectangle and the click would land elsewhere.
  ASSERT_TRUE(Menu->actions().contains(Item)) << Item->text().toStdString() << " is not in " << Menu->objectName().toStdString();
  QTest::mouseClick(Menu, Qt::LeftButton, Qt::NoModifier, Menu->actionGeometry(Item).center());
  // Lets the menu close first, so that the next input does not go to the popup.
  WaitFor([&] { return OpenMenu() == nullptr; });
}

unsigned TWindowTest::Pixel(int X, int Y) {
  // The mask drops the alpha byte: 0xFFFF0000 becomes 0xFF0000.
  return Form().Image1->Picture().Bitmap().pixel(X, Y) & 0xFFFFFFu;
}

std::string TWindowTest::SceneState() const {
  std::ostringstream Out;
  // 17 significant digits tell any two different doubles apart, so equal text means equal values.
  Out.precision(17);
  // Order counts as well. The first vertex of AddHangingChain gives "(300,50 m0 v0,0 [1:30 ]) ".
  for (const TParticles& P : MassSpring->Particles()) {
    Out << "(" << P.Position.X << "," << P.Position.Y << " m" << P.Mass << " v" << P.Velocity.X << ","
        << P.Velocity.Y << " [";
    for (const TSpring& S : P.Springs) Out << S.Target << ":" << S.RestLength << " ";
    Out << "]) ";
  }
  Out << "sel " << MassSpring->GetSelected() << " drag " << MassSpring->GetDragged();
  return Out.str();
}

void TWindowTest::AddHangingChain() {
  TMassSpring& S = *MassSpring;
  // Mass 0 makes this the fixed vertex. The springs below address vertices from 0, so the scene
  // must be empty beforehand.
  S.AddParticle(MakeVector(300, 50), MakeVector(0, 0), 0);
  // The last vertex lands at (455, 85). Neighbours are √(31² + 7²) ≈ 31.8 apart, so each spring
  // starts slightly stretched.
  for (int I = 1; I < 6; ++I) S.AddParticle(MakeVector(300 + 31 * I, 50 + 7 * I), MakeVector(0, 0), 1.5);
  for (int I = 0; I + 1 < 6; ++I) {
    S.AddSpring(I, I + 1, 30);
    S.AddSpring(I + 1, I, 30);
  }
}

std::string TWindowTest::ToolSteps(const std::string& Text, long long Steps) {
  const QString File = TempPath(QStringLiteral("tool-steps.txt"));
  // Each call overwrites the same file in the test's temporary folder.
  WriteBytes(File, QByteArray::fromStdString(Text));
  std::ostringstream Out, Err;
  const std::string Size = std::to_string(FForm->Image1->Width()) + "x" + std::to_string(FForm->Image1->Height());
  // Runs the tool inside the test process. A non-zero exit code fails the test with the tool's
  // error text, but the function still returns whatever was output.
  EXPECT_EQ(RunSimTool({"step", File.toStdString(), "--steps", std::to_string(Steps), "--size", Size, "--tearing",
                        FForm->CheckBox1->isChecked() ? "on" : "off", "--decimal-separator",
                        std::string(1, FormatSettings.DecimalSeparator)},
                       Out, Err),
            0)
      << Err.str();
  std::string Result = Out.str();
  while (!Result.empty() && (Result.back() == '\n' || Result.back() == '\r')) Result.pop_back();
  return Result;
}

void TWindowTest::AddZeroLengthSpring() {
  MassSpring->AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  MassSpring->AddParticle(MakeVector(120, 100), MakeVector(0, 0), 1);
  // One spring each way between vertices 0 and 1, which again needs an empty scene. The vertices
  // are 20 apart; only the rest length is zero.
  MassSpring->AddSpring(0, 1, 0);
  MassSpring->AddSpring(1, 0, 0);
}

void TWindowTest::ExpectOneFailedStepReport() {
  // ASSERT, since the lines below index the first entry. Choosers count too, so a test that met
  // earlier dialogs calls ClearSeen first.
  ASSERT_EQ(Dialogs.Seen().size(), 1u);
  EXPECT_EQ(Dialogs.Seen()[0].Icon, QMessageBox::Critical);
  EXPECT_TRUE(Dialogs.Seen()[0].Text.contains(QStringLiteral("nulovou dĺžkou")))
      << Dialogs.Seen()[0].Text.toStdString();
  EXPECT_FALSE(FForm->Timer1->isActive());
  EXPECT_EQ(FForm->Button1->text(), TForm1::StartCaption);
}

void WriteBytes(const QString& FileName, const QByteArray& Bytes) {
  QFile File(FileName);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate)) << FileName.toStdString();
  // Catches a short write as well as the -1 of a failed one. ASSERT leaves only this function, so
  // the caller carries on.
  ASSERT_EQ(File.write(Bytes), Bytes.size());
}

QByteArray ReadBytes(const QString& FileName) {
  QFile File(FileName);
  // The marker tells a file that cannot be opened from an empty one, which gives empty bytes.
  if (!File.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return File.readAll();
}
