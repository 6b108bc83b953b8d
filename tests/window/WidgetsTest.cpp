// The window's building blocks: anchors, the question box, the error guard,
// the chooser filters and the drawing-area control.
#include <QApplication>
#include <QAbstractProxyModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QTest>
#include <QTranslator>
#include <new>

#include "WindowTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/qt/QtCanvas.h"
#include "platform/widgets/Anchors.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/MessageDlg.h"
#include "platform/widgets/QtTranslations.h"

namespace {

// ---- Anchors ----

struct TAnchorCase {
  const char* Name;
  // The edges the control keeps its distance to. Along a direction where neither edge is chosen,
  // its centre keeps its fraction of the parent's size instead.
  TAnchors Anchors;
  QRect Want;  // for a parent grown from 887 x 546 to 1000 x 600
};
// GoogleTest finds this overload by the argument's type and prints it for a failing case; without
// it the struct would come out as raw bytes.
void PrintTo(const TAnchorCase& C, std::ostream* Out) {
  *Out << C.Name << " to " << C.Want.x() << ", " << C.Want.y() << ", " << C.Want.width() << " x "
       << C.Want.height();
}

class Anchoring : public ::testing::TestWithParam<TAnchorCase> {};

TEST_P(Anchoring, ControlKeepsItsDistancesToTheChosenEdges) {
  // The parent grows by 113 x 54. With the right edge alone, x moves to 694 + 113 = 807. With left
  // and right both, x stays and the width grows to 185 + 113 = 298. Bottom and top together
  // likewise make the height 378 + 54 = 432.
  const QRect Design(694, 160, 185, 378);
  EXPECT_EQ(AnchoredRect(Design, GetParam().Anchors, QSize(887, 546), QSize(1000, 600)), GetParam().Want);
  // At the design size every control stays where it was put.
  EXPECT_EQ(AnchoredRect(Design, GetParam().Anchors, QSize(887, 546), QSize(887, 546)), Design);
}

// Declared as TAnchors, the set type, and not as the single kind, so that the cases below can join
// them with |.
const TAnchors L = TAnchorKind::akLeft, T = TAnchorKind::akTop, R = TAnchorKind::akRight,
               B = TAnchorKind::akBottom;

// In bottom_only no horizontal edge is chosen: the centre 694 + 92.5 = 786.5 of 887 becomes about
// 886.7 of 1000, so the left side lands at 794. The bottom edge moves y by 54, from 160 to 214.
INSTANTIATE_TEST_SUITE_P(Kinds, Anchoring,
                         ::testing::Values(TAnchorCase{"left_top", L | T, QRect(694, 160, 185, 378)},
                                           TAnchorCase{"top_right", T | R, QRect(807, 160, 185, 378)},
                                           TAnchorCase{"top_right_bottom", T | R | B,
                                                       QRect(807, 160, 185, 432)},
                                           TAnchorCase{"all", L | T | R | B, QRect(694, 160, 298, 432)},
                                           TAnchorCase{"bottom_only", B, QRect(794, 214, 185, 378)}),
                         TCaseName());

TEST(Anchoring, NeitherSideKeepsTheCentreAtItsFraction) {
  // Centre at 100 of 400 stays at a quarter: 150 of 600.
  EXPECT_EQ(AnchoredRect(QRect(90, 0, 20, 10), T, QSize(400, 100), QSize(600, 100)), QRect(140, 0, 20, 10));
}

TEST(Anchoring, StretchedControlNeverGetsANegativeSize) {
  // The parent shrinks by 787 x 526. The width would be 679 - 787 = -108 and is held at 0, while
  // the height is still positive: 530 - 526 = 4. Each direction is limited on its own.
  EXPECT_EQ(AnchoredRect(QRect(8, 8, 679, 530), L | T | R | B, QSize(887, 546), QSize(100, 20)),
            QRect(8, 8, 0, 4));
}

TEST(Anchoring, LayoutPlacesChildrenBeforeTheParentHearsOfTheResize) {
  QWidget Parent;
  // The size given here is the design size from which the child's distances are measured, so the
  // rectangle passed to Add must be meant for a parent of 300 x 200. The child ends at 290, 10
  // short of the right edge.
  auto* Layout = new TAnchorLayout(&Parent, QSize(300, 200));
  auto* Child = new QWidget(&Parent);
  Layout->Add(Child, QRect(250, 10, 40, 20), T | R);
  Parent.resize(300, 200);
  Parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
  Parent.resize(400, 250);
  QCoreApplication::processEvents();
  // The right distance of 10 is kept at the new width: 400 - 10 - 40 = 350. The growth in height
  // changes nothing, as the child holds to the top only.
  EXPECT_EQ(Child->geometry(), QRect(350, 10, 40, 20));
}

// ---- The question box ----

class Question : public ::testing::TestWithParam<TAnswerCase> {};

TEST_P(Question, OnlyOkSaysYes) {
  TDialogs Dialogs;
  // The answer is queued before the question is asked, because MessageDlg returns only once it has
  // one; nothing after the call could still give it.
  Dialogs.Expect(GetParam().Answer);
  EXPECT_EQ(MessageDlg(nullptr, QStringLiteral("Naozaj?")), GetParam().IsOk);
  ASSERT_EQ(Dialogs.Seen().size(), 1u);
  const TSeenDialog& Seen = Dialogs.Seen()[0];
  EXPECT_EQ(Seen.Text, "Naozaj?");
  EXPECT_EQ(Seen.Title, "Upozornenie");
  EXPECT_EQ(Seen.Icon, QMessageBox::Warning);
  EXPECT_EQ(Seen.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(Seen.DefaultButton, QMessageBox::Ok);
  EXPECT_EQ(Dialogs.Unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, Question, ::testing::ValuesIn(AllAnswers), TCaseName());

// Qt's own texts are Slovak whatever the user's language: the questions'
// buttons, the file choosers' title, buttons and labels.
class QtLanguage : public ::testing::TestWithParam<QLocale::Language> {
 protected:
  void SetUp() override {
    // This changes the program's default locale only. QLocale::system() still reports the system's
    // language, which FileDetailsSpeakSlovak relies on.
    QLocale::setDefault(QLocale(GetParam()));
    InstallQtTranslations(*QCoreApplication::instance());
  }
  void TearDown() override {
    RemoveQtTranslations(*QCoreApplication::instance());
    QLocale::setDefault(Before);
  }
  // A default-constructed QLocale is a copy of the current default, and the member is built before
  // SetUp runs. It therefore holds the locale from before the change, for TearDown to restore.
  const QLocale Before;
};

TEST_P(QtLanguage, QuestionsAndFileChoosersSpeakSlovak) {
  TDialogs Dialogs;
  Dialogs.Expect(TAnswer::ClickCancel);
  EXPECT_FALSE(MessageDlg(nullptr, QStringLiteral("Naozaj?")));
  TOpenDialog Open;
  TSaveDialog Save;
  Dialogs.ExpectFileCancel();
  // A cancelled chooser must return false. Each expectation is queued just before its own dialog,
  // so the three seen dialogs are in a fixed order: the question, then open, then save.
  EXPECT_FALSE(Open.Execute(nullptr));
  Dialogs.ExpectFileCancel();
  EXPECT_FALSE(Save.Execute(nullptr));
  ASSERT_EQ(Dialogs.Seen().size(), 3u);

  EXPECT_EQ(Dialogs.Seen()[0].ButtonTexts, QStringList({"OK", "Zrušiť"}));
  const QStringList Labels = {"Hľadať v:", "&Názov súboru:", "Súbory typu:"};
  const struct {
    const char* Title;
    QStringList Buttons;
  } Choosers[] = {{"Otvoriť", {"&Otvoriť", "Zrušiť"}}, {"Uložiť ako", {"&Uložiť", "Zrušiť"}}};
  for (int I = 0; I < 2; ++I) {
    // Index 0 is the question, so the choosers are at 1 and 2.
    const TSeenDialog& Seen = Dialogs.Seen()[I + 1];
    SCOPED_TRACE(Choosers[I].Title);
    EXPECT_EQ(Seen.Title, Choosers[I].Title);
    // The button box's order depends on the style; the texts do not.
    QStringList Buttons = Seen.ButtonTexts;
    Buttons.sort();
    QStringList Want = Choosers[I].Buttons;
    Want.sort();
    EXPECT_EQ(Buttons, Want);
    EXPECT_EQ(Seen.LabelTexts, Labels);
    EXPECT_TRUE(Seen.QtsOwnChooser) << "a desktop's chooser would speak the system's language";
    EXPECT_TRUE(Seen.SlovakDetails) << "Qt writes sizes and dates in the system's language";
  }
  EXPECT_EQ(Dialogs.Unexpected(), 0);
}

TEST_P(QtLanguage, CatalogueGapsAreFilledAndItsSlipsMended) {
  // The match is by context and exact source text, including the blank at the end of "Show " and
  // the & that marks a shortcut key; a changed character would be another text.
  const struct {
    const char* Context;
    const char* Source;
    const char* Slovak;
  } Cases[] = {{"QPlatformTheme", "Cancel", "Zrušiť"},
               {"QGnomeTheme", "&Cancel", "&Zrušiť"},
               {"QFileDialog", "Show ", "Zobraziť "},
               {"QFileDialog", "Look in:", "Hľadať v:"},
               {"QAbstractFileIconProvider", "Folder", "Priečinok"},
               {"QAbstractFileIconProvider", "%1 File", "Súbor %1"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Source);
    EXPECT_EQ(QCoreApplication::translate(Case.Context, Case.Source), QString::fromUtf8(Case.Slovak));
  }
  // With no translator left that knows the text, translate returns the source itself. TearDown
  // removes the translations once more, so a second removal must do no harm.
  RemoveQtTranslations(*QCoreApplication::instance());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel") << "removed again";
}

// The chooser's columns for a file and a folder: size, type and date in
// Slovak, where the system here speaks English (the test's environment).
TEST_P(QtLanguage, FileDetailsSpeakSlovak) {
  // Were the system Slovak, Qt's own details would be Slovak too, and the checks below could pass
  // without the proxy doing anything.
  ASSERT_NE(QLocale::system().language(), QLocale::Slovak) << "the test needs a system in another language";
  QTemporaryDir Folder;
  QFile Scene(Folder.filePath(QStringLiteral("scena.txt")));
  ASSERT_TRUE(Scene.open(QIODevice::WriteOnly));
  Scene.write(QByteArray(172, '#'));
  Scene.close();
  ASSERT_TRUE(Scene.open(QIODevice::ReadOnly));  // written: now the time stays as it is set
  ASSERT_TRUE(
      Scene.setFileTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6)), QFileDevice::FileModificationTime));
  Scene.close();
  ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("scény")));

  QFileSystemModel Files;
  const QModelIndex Root = Files.setRootPath(Folder.path());
  // With a null parent the test owns the proxy. It is declared after Files and so destroyed first,
  // before the model it reads from.
  const std::unique_ptr<QAbstractProxyModel> Details(NewSlovakFileDetails(nullptr));
  Details->setSourceModel(&Files);
  // Looks the file up in the source model and reads it through the proxy, as a chooser's view
  // would. The columns are name, size, type and date, from 0 to 3.
  const auto Text = [&](const QString& Name, int Column) {
    const QModelIndex File = Files.index(Folder.filePath(Name), Column);
    return Details->mapFromSource(File).data().toString();
  };
  // The folder's file details come from a thread of their own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Files.rowCount(Root) == 2 && !Text("scena.txt", 2).isEmpty(); }));
  EXPECT_EQ(Text("scena.txt", 0), "scena.txt");
  EXPECT_EQ(Text("scena.txt", 1), "172 bajtov");
  EXPECT_EQ(Text("scena.txt", 2), "Obyčajný textový dokument");
  EXPECT_EQ(Text("scena.txt", 3), "4. 3. 2026 5:06");
  // A folder has no size to show, so its cell stays empty and must not read as 0 bajtov.
  EXPECT_EQ(Text("scény", 1), "");
  EXPECT_EQ(Text("scény", 2), "Priečinok");
}

INSTANTIATE_TEST_SUITE_P(Locales, QtLanguage,
                         ::testing::Values(QLocale::English, QLocale::German, QLocale::Slovak),
                         [](const ::testing::TestParamInfo<QLocale::Language>& Info) {
                           // The language code, such as en or sk, ends each test's name;
                           // GoogleTest allows only letters, digits and underscores there.
                           return QLocale::languageToCode(Info.param).toStdString();
                         });

struct TSizeCase {
  qint64 Bytes;
  const char* Shown;
};
// TSizeCase has no name of its own, so its number of bytes serves as one. Two cases of the same
// size would get the same name, which GoogleTest refuses.
std::string CaseName(const TSizeCase& Case) { return std::to_string(Case.Bytes); }

class ChooserSize : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(ChooserSize, AgreesWithTheNumberAndUsesTheSlovakUnits) {
  EXPECT_EQ(SlovakFileSize(GetParam().Bytes), QString::fromUtf8(GetParam().Shown));
}

// Slovak has three forms: 1 bajt, 2 to 4 bajty, and bajtov for 0 and from 5 on. Units change at
// 1024, so 1023 is still in bytes. 5000000 / 1048576 = 4.768 gives 4,77 with a decimal comma.
INSTANTIATE_TEST_SUITE_P(Sizes, ChooserSize,
                         ::testing::Values(TSizeCase{0, "0 bajtov"}, TSizeCase{1, "1 bajt"},
                                           TSizeCase{3, "3 bajty"}, TSizeCase{172, "172 bajtov"},
                                           TSizeCase{1023, "1023 bajtov"}, TSizeCase{2048, "2,00 KiB"},
                                           TSizeCase{5000000, "4,77 MiB"}),
                         TCaseName());

TEST(QuestionPlace, ComesUpInTheMiddleOfTheScreenNotOfItsWindow) {
  QWidget Window;
  Window.setGeometry(10, 10, 300, 200);
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  const QRect Screen = Window.screen()->availableGeometry();
  ASSERT_GT(Screen.width(), 400) << "a screen wider than the window";
  TDialogs Dialogs;
  QRect Box;
  // The callback measures the box while it is open, the only time it is the active modal widget.
  // Box starts as an invalid rectangle, so the check after the call also proves that the callback
  // ran.
  Dialogs.Expect(TAnswer::ClickOk, 0, [&] { Box = QApplication::activeModalWidget()->frameGeometry(); });
  EXPECT_TRUE(MessageDlg(&Window, QStringLiteral("Naozaj?")));
  ASSERT_TRUE(Box.isValid());
  // Within the width of a window frame, which is not known before the box is
  // shown; centred on the window it would be some 250 pixels off.
  EXPECT_LE((Box.center() - Screen.center()).manhattanLength(), 8)
      << "box " << Box.x() << "," << Box.y() << " " << Box.width() << "x" << Box.height() << " on "
      << Screen.width() << "x" << Screen.height();
}

// ---- The error guard ----

template <class E>
std::exception_ptr Thrown(E Error) {
  // The error is really thrown and caught, to get the pointer a guard would hold. Catching
  // everything lets it take values that are no exceptions, such as the 42 below.
  try {
    throw Error;
  } catch (...) {
    return std::current_exception();
  }
}

TEST(ErrorGuard, MessageOfEveryKindOfError) {
  EXPECT_EQ(ExceptionMessage(Thrown(EConvertError("„x“ nie je číslo."))), "„x“ nie je číslo.");
  EXPECT_EQ(ExceptionMessage(Thrown(EZeroDivide("Delenie nulou."))), "Delenie nulou.");
  // The text of bad_alloc differs between standard libraries, so it gets a message of its own. An
  // error with an empty text and a thrown value without any text share the general message.
  EXPECT_EQ(ExceptionMessage(Thrown(std::bad_alloc())), "Nedostatok pamäte.");
  EXPECT_EQ(ExceptionMessage(Thrown(std::runtime_error(""))), "Neznáma chyba.");
  EXPECT_EQ(ExceptionMessage(Thrown(42)), "Neznáma chyba.");
}

TEST(ErrorGuard, FailingHandlerIsReportedOnceAndGoesNoFurther) {
  TDialogs Dialogs;
  Dialogs.Expect(TAnswer::ClickOk);
  // The error ends in the guard: nothing leaves it.
  EXPECT_NO_THROW(Guarded(nullptr, [] { throw EInOutError("Súbor „a.txt“ sa nedá otvoriť: nenájdený"); }));
  ASSERT_EQ(Dialogs.Seen().size(), 1u);
  EXPECT_EQ(Dialogs.Seen()[0].Text, "Súbor „a.txt“ sa nedá otvoriť: nenájdený");
  EXPECT_EQ(Dialogs.Seen()[0].Icon, QMessageBox::Critical);
  EXPECT_EQ(Dialogs.Seen()[0].Buttons, QMessageBox::Ok);

  Guarded(nullptr, [] {});  // no error, no box
  EXPECT_EQ(Dialogs.Seen().size(), 1u);
}

// An object whose event handler fails.
class TFailing : public QObject {
 public:
  bool event(QEvent* Event) override {
    // Only the posted event fails. Others go on to QObject, so that whatever else Qt sends the
    // object is handled as usual.
    if (Event->type() == QEvent::User) throw EOverflow("Pretečenie.");
    return QObject::event(Event);
  }
};

TEST(ErrorGuard, ApplicationReportsWhatAHandlerLetsOut) {
  TDialogs Dialogs;
  Dialogs.Expect(TAnswer::ClickOk);
  TFailing Failing;
  // The event is only queued here and belongs to Qt from now on. The handler throws inside
  // processEvents, and the test has no guard around that call, so the error must be stopped by the
  // application.
  QCoreApplication::postEvent(&Failing, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  ASSERT_EQ(Dialogs.MessageTexts(), QStringList{"Pretečenie."});
}

// ---- Chooser filters ----

TEST(FileDialogs, FiltersShowTheirPatternOnce) {
  // The text is made of pairs of label and pattern, split at each |. A label that already shows
  // its pattern is left alone; otherwise the pattern is added in brackets, with blanks in place of
  // semicolons.
  EXPECT_EQ(NameFilters("text file(*.txt)|*.txt"), QStringList{"text file(*.txt)"});
  EXPECT_EQ(NameFilters("Scény|*.txt;*.scn|Všetko|*"), QStringList({"Scény (*.txt *.scn)", "Všetko (*)"}));
  EXPECT_TRUE(NameFilters("").isEmpty());
}

// ---- The drawing-area control ----

class ImageControl : public ::testing::Test {
 protected:
  void SetUp() override {
    Control.resize(120, 80);
    // The log keeps the button as Qt's number: 1 is left, 2 is right and 4 is the middle one.
    Control.OnMouseDown = [this](Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
      Log.push_back("down " + std::to_string(int(Button)) + " " + std::to_string(X) + "," +
                    std::to_string(Y));
    };
    Control.OnMouseMove = [this](Qt::KeyboardModifiers, int X, int Y) {
      Log.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
    };
    Control.OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
      Log.push_back("up " + std::to_string(int(Button)) + " " + std::to_string(X) + "," + std::to_string(Y));
    };
  }
  // Button is the one that changed and Buttons those held after the event, so a move passes
  // NoButton for the first. sendEvent delivers at once and does not take ownership, which is why
  // the event can live on the stack.
  void Send(QEvent::Type Type, QPointF Position, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
    QMouseEvent Event(Type, Position, Control.mapToGlobal(Position), Button, Buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&Control, &Event);
  }
  TImageControl Control;
  std::vector<std::string> Log;
};

TEST_F(ImageControl, IsAnImageOfItsOwnSizeWhoseFirstUseSizesTheBitmap) {
  EXPECT_EQ(Control.Width(), 120);
  EXPECT_EQ(Control.Height(), 80);
  // This must be read before Canvas() is called: until then the picture is empty, and that call
  // gives the bitmap the control's size.
  EXPECT_EQ(Control.Picture().Width(), 0);
  TCanvas& Canvas = Control.Canvas();
  EXPECT_EQ(Control.Picture().Bitmap().size(), QSize(120, 80));
  Canvas.Brush.Color = clRed;
  Canvas.Rectangle(10, 10, 20, 20);
  Control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Control));
  const QImage Shown = Control.grab().toImage();
  // The mask drops the alpha byte, so that only red, green and blue are compared.
  EXPECT_EQ(Shown.pixel(15, 15) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(Shown.pixel(50, 50) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_TRUE(Control.hasMouseTracking());
}

TEST_F(ImageControl, ForwardsEveryPressMoveAndReleaseWithItsPixel) {
  // Positions are rounded down, not to the nearest pixel or towards zero: 10.7 gives 10 and -5.5
  // gives -6.
  Send(QEvent::MouseButtonPress, QPointF(10.7, 20.2), Qt::RightButton, Qt::RightButton);
  Send(QEvent::MouseMove, QPointF(-5.5, 300), Qt::NoButton, Qt::RightButton);  // held, outside
  Send(QEvent::MouseButtonRelease, QPointF(-5.5, 300), Qt::RightButton, Qt::NoButton);
  Send(QEvent::MouseMove, QPointF(30, 40), Qt::NoButton, Qt::NoButton);  // no button held
  // Qt sends a double click in place of the second press. It must be logged as a press, or a fast
  // second click would be lost.
  Send(QEvent::MouseButtonDblClick, QPointF(30, 40), Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(Log, (std::vector<std::string>{"down 2 10,20", "move -6,300", "up 2 -6,300", "move 30,40",
                                           "down 4 30,40"}));
}

// A drawing area over a "scene" that is one number: a tick adds one, and
// its picture fills the area with the colour of that number, so the colour
// shown tells which tick's picture it is.
class PacedImageControl : public ImageControl {
 protected:
  void SetUp() override {
    // The base sets the size and the mouse handlers first. OnRedraw is in place before the control
    // is shown, and the period is read once the control is on a screen.
    ImageControl::SetUp();
    Control.OnRedraw = [this] { Draw(); };
    Control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Control));
    Period = Control.RefreshPeriod();
  }
  // As the scene draws: nothing on a surface that does not paint now.
  void Draw() {
    // Returning before the count keeps Pictures at the number of pictures really made, which the
    // limits in the tests depend on.
    if (!Control.Paints()) return;
    ++Pictures;
    TCanvas& Canvas = Control.Canvas();
    Canvas.Brush.Color = TColor(State);
    // One pixel more on each side puts the rectangle's outline outside the area, so every visible
    // pixel has the brush's colour.
    Canvas.Rectangle(-1, -1, Control.Width() + 1, Control.Height() + 1);
  }
  // One tick of the animation: the step (here, failing when Fail), then its
  // picture.
  void Tick(bool Fail = false) {
    // Lives until the tick ends, also when the step throws, so the control learns of the end of a
    // failed tick too.
    const TImageControl::TScreenPaced Paced(Control);
    // Raised before the possible failure: a failed tick has changed the scene all the same, but
    // leaves without drawing it.
    ++State;
    if (Fail) throw EOverflow("step failed");
    Draw();
  }
  // Goes through the canvas's own conversion, so that a number and the pixel painted from it
  // compare equal whatever the byte order of TColor.
  static QRgb Colour(int Of) { return TQtCanvas::ToQColor(TColor(Of)).rgb() & 0xFFFFFFu; }
  QRgb Shown() { return Control.Picture().Bitmap().pixel(60, 40) & 0xFFFFFFu; }
  // Lets the event loop run for Refreshes refreshes of the screen.
  void WaitRefreshes(int Refreshes) const { QTest::qWait(int(Refreshes * Period * 1000) + 5); }

  int State = 0;
  int Pictures = 0;
  // In seconds, as WaitRefreshes shows by multiplying by 1000 for its milliseconds.
  double Period = 0;
};

TEST_F(PacedImageControl, TicksMakeAtMostAPictureARefreshAndEveryReadGetsTheLatestTicks) {
  QElapsedTimer Clock;
  Clock.start();
  // Fifty ticks bring State to 50. The limit below grows with the time they took: with a period of
  // 0.02 s and 50 ms passed it is 2 + int(2.5) = 4 pictures.
  for (int I = 0; I < 50; ++I) Tick();
  // No event ran meanwhile: only ticks made pictures, one when each refresh
  // was due.
  EXPECT_LE(Pictures, 2 + int(double(Clock.nsecsElapsed()) / 1e9 / Period));
  EXPECT_GE(Pictures, 1);
  const int Before = Pictures;
  EXPECT_EQ(Shown(), Colour(50));  // read at once, as a recording reads it
  // If the last tick was held back, the read makes its picture; if it was already drawn, no
  // further one is needed.
  EXPECT_LE(Pictures, Before + 1);
  // Drawing that is no tick (an edit, a single step) is made at once.
  State = 70;
  // Called outside Tick, so no TScreenPaced is alive and the drawing is not held back.
  Draw();
  EXPECT_EQ(Shown(), Colour(70));
}

TEST_F(PacedImageControl, TheLastTicksPictureIsShownAtTheNextRefreshWithoutBeingAskedFor) {
  Tick();
  Tick();  // held: less than a refresh after the first
  const int Made = Pictures;
  WaitRefreshes(3);
  // On a slow machine a refresh may have passed between the two ticks. Then both were drawn, Made
  // is 2 and nothing is waiting; otherwise exactly one picture is still to come.
  EXPECT_EQ(Pictures, Made + (Made == 1 ? 1 : 0));
  EXPECT_EQ(Control.grab().toImage().pixel(60, 40) & 0xFFFFFFu, Colour(2));
  // Nothing waits: no more pictures come while no tick runs.
  const int Idle = Pictures;
  WaitRefreshes(3);
  EXPECT_EQ(Pictures, Idle);
}

TEST_F(PacedImageControl, AFailedTicksSceneIsShownAtTheNextRefresh) {
  Tick();
  // The failing tick never reaches Draw, so the colour of 2 can only come from the control calling
  // OnRedraw by itself.
  EXPECT_THROW(Tick(true), EOverflow);
  WaitRefreshes(2);
  EXPECT_EQ(Control.grab().toImage().pixel(60, 40) & 0xFFFFFFu, Colour(2));
}

TEST_F(PacedImageControl, AHiddenAreaMakesNoPictureUntilItIsShownAgain) {
  Tick();
  Control.hide();
  // With the tick before hiding, State is now 6. The area must show that number later, though no
  // tick runs after it is shown again.
  for (int I = 0; I < 5; ++I) Tick();
  const int Hidden = Pictures;
  WaitRefreshes(3);
  EXPECT_EQ(Pictures, Hidden);
  Control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Control));
  WaitRefreshes(1);
  EXPECT_EQ(Control.grab().toImage().pixel(60, 40) & 0xFFFFFFu, Colour(6));
}

TEST_F(ImageControl, WithoutAWayToRedrawEveryTickPaints) {
  for (int I = 0; I < 3; ++I) {
    // The plain fixture sets no OnRedraw. A picture held back could then never be made up for, so
    // painting must stay allowed even inside a paced tick.
    const TImageControl::TScreenPaced Paced(Control);
    EXPECT_TRUE(Control.Paints());
  }
}

}  // namespace
