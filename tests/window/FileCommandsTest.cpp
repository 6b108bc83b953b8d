// Saving and loading scenes through the window's file commands, with the
// file choosers and questions answered as a user answers them.
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "WindowTestSupport.h"
#include "platform/core/NumberText.h"

namespace {

// Presses the keys of the save and load commands and compares the files written, the scene left
// behind and the messages shown. A test queues its answers in Dialogs first, then presses the key,
// and only then reads Dialogs.Seen() or MessageTexts(), because the checks follow the key press
// directly. Files go to TempDir, whose listing shows whether anything extra was left there. The
// parameterised fixtures derived from this class repeat one set of steps for name suffixes,
// overwrite answers and broken content. The Outside table sends files through the command line and
// a drop, with F3's result or message as the reference.
class FileCommands : public TWindowTest {
 protected:
  // Three vertices, one fixed, two springs; every number survives the text
  // form exactly.
  void BuildScene() {
    Scene().AddParticle(MakeVector(100, 120.5), MakeVector(0.25, -1), 2.5);
    // The mass of 0 is what makes this vertex fixed; tests look for its lime disk at (200, 100).
    Scene().AddParticle(MakeVector(200, 100), MakeVector(0, 0), 0);
    Scene().AddParticle(MakeVector(150, 300), MakeVector(3, 0), 7);
    // Each connection is entered once from either end, so vertex 0 gets two springs, to 1 and then
    // to 2. The test of shifted targets relies on that order.
    Scene().AddSpring(0, 1, 50);
    Scene().AddSpring(1, 0, 50);
    Scene().AddSpring(2, 0, 35);
    Scene().AddSpring(0, 2, 35);
  }

  // Queues an answer for the chooser only. A test that expects a question or a report as well must
  // queue that answer itself before the key is pressed.
  void Save(const QString& Typed) {
    Dialogs.ExpectFile(Typed);
    Key(Qt::Key_F2);
  }
  void Load(const QString& Typed, bool Replace) {
    Dialogs.ExpectFile(Typed);
    Key(Replace ? Qt::Key_F3 : Qt::Key_F4);
  }
  // Folders are listed along with files, so a stray folder also fails a comparison with the
  // expected names.
  QStringList Files() const {
    return QDir(TempDir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  }
};

TEST_F(FileCommands, SaveChooserStartsOnTheDesktopWithTheTextFilter) {
  Dialogs.ExpectFileCancel();
  Key(Qt::Key_F2);
  // Stops the test when no dialog was shown, since the next line reads the first entry.
  ASSERT_EQ(Dialogs.Seen().size(), 1u);
  const TSeenDialog& Chooser = Dialogs.Seen()[0];
  EXPECT_TRUE(Chooser.IsFileDialog);
  EXPECT_EQ(Chooser.AcceptMode, QFileDialog::AcceptSave);
  // The desktop, or the home folder on systems without a desktop folder.
  const QString Desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // Comparing QDir objects instead of strings makes a trailing slash or another spelling of the
  // same folder irrelevant.
  EXPECT_EQ(QDir(Chooser.Directory), QDir(QFileInfo(Desktop).isDir() ? Desktop : QDir::homePath()));
  EXPECT_EQ(Chooser.PresetName, "scena.txt");
  EXPECT_EQ(Chooser.NameFilters, QStringList{"Textový súbor (*.txt)"});
  EXPECT_FALSE(Chooser.ConfirmsOverwrite);  // the command asks itself
  EXPECT_TRUE(Chooser.DefaultSuffix.isEmpty());
}

TEST_F(FileCommands, SaveThenLoadGivesTheSceneBack) {
  BuildScene();
  Scene().SetSelected(2);
  const std::string Text = Scene().SaveToText();
  Save(TempPath("scene"));
  EXPECT_EQ(ReadBytes(TempPath("scene.txt")), QByteArray::fromStdString(Text) + "\r\n");
  EXPECT_EQ(Files(), QStringList{"scene.txt"});
  // The chooser keeps the name as chosen, without the appended ".txt".
  EXPECT_EQ(Form().SaveDialog1.FileName, TempPath("scene"));

  const std::string Saved = SceneState();
  // F10 asks before it clears, so the OK is queued first. The empty scene checked afterwards
  // proves that what follows comes from the file.
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F10);
  ASSERT_TRUE(Scene().Particles().empty());

  Load(TempPath("scene.txt"), true);
  // Vertex 2 was selected when Saved was taken, so the same selection is made before the two
  // states are compared.
  Scene().SetSelected(2);
  EXPECT_EQ(SceneState(), Saved);
  // The loaded scene is on screen: the fixed vertex's lime disk.
  EXPECT_EQ(Pixel(200, 100), 0x00FF00u);
}

TEST_F(FileCommands, LoadReplacesAndLoadToOtherAppendsWithShiftedTargets) {
  BuildScene();
  Save(TempPath("three.txt"));
  Scene().Clear();
  Scene().AddParticle(MakeVector(10, 10), MakeVector(0, 0), 1);
  Scene().SetSelected(0);

  // One vertex is already present, so the first copy takes indices 1 to 3 and the second 4 to 6,
  // which gives 7 in all.
  Load(TempPath("three.txt"), false);
  Load(TempPath("three.txt"), false);
  const auto& P = Scene().Particles();
  ASSERT_EQ(P.size(), 7u);
  // Vertex 0 still exists after appending, yet its selection is dropped.
  EXPECT_EQ(Scene().GetSelected(), -1);
  EXPECT_EQ(P[1].Position.Y, 120.5);
  EXPECT_EQ(P[4].Position.Y, 120.5);
  ASSERT_EQ(P[4].Springs.size(), 2u);
  // The file's targets 1 and 2 move by the 4 vertices present before the second load, giving 5 and
  // 6. In the first copy the shift is 1, so target 1 becomes 2.
  EXPECT_EQ(P[4].Springs[0].Target, 5);  // copies are not joined to each other
  EXPECT_EQ(P[4].Springs[1].Target, 6);
  EXPECT_EQ(P[1].Springs[0].Target, 2);

  Load(TempPath("three.txt"), true);
  EXPECT_EQ(Scene().Particles().size(), 3u);
}

TEST_F(FileCommands, EmptySceneIsALineEndAndLoadsAsNothing) {
  Save(TempPath("empty.txt"));
  EXPECT_EQ(ReadBytes(TempPath("empty.txt")), QByteArray("\r\n"));

  BuildScene();
  Scene().SetSelected(1);
  // Appending nothing keeps the three vertices but still drops the selection; replacing with
  // nothing empties the scene.
  Load(TempPath("empty.txt"), false);
  EXPECT_EQ(Scene().Particles().size(), 3u);
  EXPECT_EQ(Scene().GetSelected(), -1);
  Load(TempPath("empty.txt"), true);
  EXPECT_TRUE(Scene().Particles().empty());
}

TEST_F(FileCommands, LineBreaksAnywhereAreDroppedAndCtrlZEndsTheText) {
  // Without its line breaks the text reads %10#20#1.5#0#0#0#%30#40#0#0#0#0#, so the split numbers
  // 20 and 1.5 join up again. Anything read past \x1A would disturb the two records checked below.
  WriteBytes(TempPath("split.txt"), QByteArray("%10#2\r\n0#1.\n5#0#0#0#%30#\r40#0#0#0#0#\r\n\x1A%garbage"));
  Load(TempPath("split.txt"), true);
  ASSERT_EQ(Scene().Particles().size(), 2u);
  EXPECT_EQ(Scene().Particles()[0].Position.Y, 20);
  EXPECT_EQ(Scene().Particles()[0].Mass, 1.5);
  EXPECT_EQ(Scene().Particles()[1].Position.X, 30);
}

struct TSuffixCase {
  const char* Typed;
  const char* Written;
};
// This case type has no Name member, unlike the other case types here, so the typed name stands in
// for it.
std::string CaseName(const TSuffixCase& C) { return C.Typed; }
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type; failures then show this text instead of raw bytes.
void PrintTo(const TSuffixCase& C, std::ostream* Out) { *Out << C.Typed << " saved as " << C.Written; }

class SaveSuffix : public FileCommands, public ::testing::WithParamInterface<TSuffixCase> {};

TEST_P(SaveSuffix, TxtIsAppendedUnlessTheNameEndsInExactlyTxt) {
  Save(TempPath(QString::fromUtf8(GetParam().Typed)));
  // The whole listing is compared, so a second file under the name as typed would fail too.
  EXPECT_EQ(Files(), QStringList{QString::fromUtf8(GetParam().Written)});
  EXPECT_EQ(ReadBytes(TempPath(QString::fromUtf8(GetParam().Written))), QByteArray("\r\n"));
}

// The ending is compared with its case and its dot: caps.TXT becomes caps.TXT.txt, and the bare
// name txt becomes txt.txt. Only the end counts, so x.txt.bak gets the suffix as well.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveSuffix,
    ::testing::Values(TSuffixCase{"plain", "plain.txt"}, TSuffixCase{"done.txt", "done.txt"},
                      TSuffixCase{"caps.TXT", "caps.TXT.txt"}, TSuffixCase{"mixed.Txt", "mixed.Txt.txt"},
                      TSuffixCase{"x.txt.bak", "x.txt.bak.txt"}, TSuffixCase{"a", "a.txt"},
                      TSuffixCase{"txt", "txt.txt"}, TSuffixCase{"scéna", "scéna.txt"}),
    TCaseName());

struct TOverwriteCase {
  const char* Name;
  const char* Typed;
  TAnswer Answer;
  // True when old.txt must hold the new scene afterwards, false when its previous content must
  // remain.
  bool Writes;
};
void PrintTo(const TOverwriteCase& C, std::ostream* Out) {
  *Out << C.Name << ": " << C.Typed << (C.Writes ? " replaced" : " kept");
}

class Overwrite : public FileCommands, public ::testing::WithParamInterface<TOverwriteCase> {};

TEST_P(Overwrite, ExistingFileIsReplacedOnlyAfterOk) {
  WriteBytes(TempPath("old.txt"), "previous content");
  BuildScene();
  // The answers are queued in the order the dialogs appear: the chooser first, then the question.
  // That is also why the question is Seen()[1] below.
  Dialogs.ExpectFile(TempPath(QString::fromUtf8(GetParam().Typed)));
  Dialogs.Expect(GetParam().Answer);
  Key(Qt::Key_F2);
  ASSERT_EQ(Dialogs.MessageTexts(), QStringList{"Prepísať existujúci súbor?"});
  EXPECT_EQ(Dialogs.Seen()[1].Icon, QMessageBox::Warning);
  EXPECT_EQ(ReadBytes(TempPath("old.txt")), GetParam().Writes
                                                ? QByteArray::fromStdString(Scene().SaveToText()) + "\r\n"
                                                : QByteArray("previous content"));
  // With "old" typed, this also shows that no file of that bare name was created.
  EXPECT_EQ(Files(), QStringList{"old.txt"});
}

INSTANTIATE_TEST_SUITE_P(Answers, Overwrite,
                         ::testing::Values(TOverwriteCase{"ok", "old.txt", TAnswer::ClickOk, true},
                                           TOverwriteCase{"cancel", "old.txt", TAnswer::ClickCancel, false},
                                           TOverwriteCase{"escape", "old.txt", TAnswer::PressEscape, false},
                                           // the question comes after ".txt" is appended
                                           TOverwriteCase{"appended_ok", "old", TAnswer::ClickOk, true},
                                           TOverwriteCase{"appended_cancel", "old", TAnswer::ClickCancel,
                                                          false}),
                         TCaseName());

TEST_F(FileCommands, NameWithoutTxtIsNotAskedAboutWhenOnlyItExists) {
  WriteBytes(TempPath("bare"), "keep me");
  // The name checked for existence is bare.txt, which is not there yet, so no question comes and
  // Save's single queued answer is enough.
  Save(TempPath("bare"));
  EXPECT_TRUE(Dialogs.MessageTexts().isEmpty());
  EXPECT_EQ(ReadBytes(TempPath("bare")), QByteArray("keep me"));
  EXPECT_EQ(ReadBytes(TempPath("bare.txt")), QByteArray("\r\n"));
}

TEST_F(FileCommands, ChoosersRememberTheirLastNameAndCancelKeepsIt) {
  EXPECT_TRUE(Form().OpenDialog1.FileName.isEmpty());
  Save(TempPath("first"));
  WriteBytes(TempPath("in.txt"), "\r\n");
  Load(TempPath("in.txt"), true);
  // The three cancelled choosers become Seen()[2] for F2, [3] for F4 and [4] for F3, after the
  // save and the load above. Changing the order of these presses changes the indices checked
  // below.
  Dialogs.ExpectFileCancel();
  Key(Qt::Key_F2);
  Dialogs.ExpectFileCancel();
  Key(Qt::Key_F4);
  Dialogs.ExpectFileCancel();
  Key(Qt::Key_F3);

  const auto& Seen = Dialogs.Seen();
  ASSERT_EQ(Seen.size(), 5u);
  EXPECT_EQ(Seen[1].AcceptMode, QFileDialog::AcceptOpen);
  EXPECT_TRUE(Seen[1].PresetName.isEmpty());  // the open chooser has no preset
  EXPECT_EQ(Seen[1].NameFilters, QStringList{"Textový súbor (*.txt)"});
  EXPECT_EQ(QDir(Seen[2].Directory), QDir(TempDir.path()));
  // The remembered name is the one typed, although the file written was first.txt.
  EXPECT_EQ(Seen[2].PresetName, "first");
  EXPECT_EQ(Seen[3].PresetName, "in.txt");  // both load commands share one chooser
  EXPECT_EQ(Seen[4].PresetName, "in.txt");
}

// ---- Files given from outside: the command line and a dropped file ----

// Sends a drag of Urls over the window and drops it; true when the window
// took the drag.
bool DropOn(TForm1& Form, const QList<QUrl>& Urls) {
  // Both events only point to this object and do not own it, so it has to outlive the two
  // sendEvent calls.
  QMimeData Data;
  Data.setUrls(Urls);
  // The events go straight to the form, so a point inside the image is converted to the form's
  // coordinates.
  const QPoint Where = Form.Image1->mapTo(&Form, QPoint(50, 50));
  QDragEnterEvent Enter(Where, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Form, &Enter);
  // A window that refuses the drag never receives a drop, so none is sent.
  if (!Enter.isAccepted()) return false;
  QDropEvent Drop(QPointF(Where), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Form, &Drop);
  return Drop.isAccepted();
}

struct TOutside {
  const char* Name;
  std::function<void(const QString&)> Open;
};
// The table is built during static initialisation, so its functions read Form1 when they are
// called rather than storing a window.
const TOutside Outside[] = {
    {"command line",
     [](const QString& FileName) {
       Form1->OpenCommandLine({QStringLiteral("massspring"), FileName});
     }},
    {"drop", [](const QString& FileName) { EXPECT_TRUE(DropOn(*Form1, {QUrl::fromLocalFile(FileName)})); }}};

TEST_F(FileCommands, ACommandLineFileOrADroppedFileReplacesTheSceneAsF3Does) {
  BuildScene();
  const std::string Text = Scene().SaveToText();
  WriteBytes(TempPath("given.txt"), QByteArray::fromStdString(Text) + "\r\n");
  Load(TempPath("given.txt"), true);
  const std::string Loaded = SceneState();

  for (const TOutside& Way : Outside) {
    SCOPED_TRACE(Way.Name);
    // A different scene of one vertex is set up for each way, so a way that did nothing, or
    // appended instead of replacing, would not match Loaded.
    Scene().Clear();
    Scene().AddParticle(MakeVector(10, 10), MakeVector(0, 0), 1);
    Way.Open(TempPath("given.txt"));
    EXPECT_EQ(SceneState(), Loaded);
    EXPECT_EQ(Pixel(200, 100), 0x00FF00u) << "drawn";
  }
  // No file on the command line: nothing happens.
  Form().OpenCommandLine({QStringLiteral("massspring")});
  EXPECT_EQ(SceneState(), Loaded);
}

TEST_F(FileCommands, OnlyOneLocalFileIsTakenFromADrag) {
  WriteBytes(TempPath("a.txt"), "%1#2#3#0#0#0#\r\n");
  // The file itself holds a valid vertex, so a refusal can only come from the drag: no URL, two
  // URLs even though they name the same file, or a URL that is not local.
  const QList<QUrl> Refused[] = {
      {},
      {QUrl::fromLocalFile(TempPath("a.txt")), QUrl::fromLocalFile(TempPath("a.txt"))},
      {QUrl(QStringLiteral("https://example.org/a.txt"))}};
  for (const QList<QUrl>& Urls : Refused) {
    EXPECT_FALSE(DropOn(Form(), Urls)) << Urls.size() << " urls";
    EXPECT_TRUE(Scene().Particles().empty());
  }
}

// ---- Failures: one report naming the file and the reason; nothing lost ----

struct TBrokenCase {
  const char* Name;
  const char* Content;  // nullptr: no such file
  QStringList Mentions;
  // The answer to the message box: a box that offers another reading is
  // declined.
  TAnswer Answer = TAnswer::ClickOk;
};
void PrintTo(const TBrokenCase& C, std::ostream* Out) {
  *Out << C.Name << ": " << (C.Content ? testing::PrintToString(C.Content) : "no such file");
}

class BrokenFile : public FileCommands, public ::testing::WithParamInterface<TBrokenCase> {};

TEST_P(BrokenFile, LoadingItLeavesTheSceneAsItWasAndSaysWhatAndWhere) {
  const QString FileName = TempPath(QString::fromUtf8(GetParam().Name) + ".txt");
  // Only a null Content leaves the file missing; an empty string would still create an empty file.
  if (GetParam().Content) WriteBytes(FileName, GetParam().Content);
  BuildScene();
  Scene().SetSelected(1);
  Key(Qt::Key_F5);  // the animation is not disturbed either
  Key(Qt::Key_F5);
  const std::string Before = SceneState();

  QString LoadMessage;
  for (Qt::Key Command : {Qt::Key_F3, Qt::Key_F4}) {
    SCOPED_TRACE(Command == Qt::Key_F3 ? "load" : "load to other");
    // Seen dialogs accumulate, so they are cleared on each round for the count of one message to
    // hold.
    Dialogs.ClearSeen();
    Dialogs.ExpectFile(FileName);
    Dialogs.Expect(GetParam().Answer);
    Key(Command);
    ASSERT_EQ(Dialogs.MessageTexts().size(), 1);
    const QString Message = Dialogs.MessageTexts()[0];
    EXPECT_TRUE(Message.contains(QDir::toNativeSeparators(FileName))) << Message.toStdString();
    for (const QString& Mention : GetParam().Mentions)
      EXPECT_TRUE(Message.contains(Mention)) << Message.toStdString() << " lacks " << Mention.toStdString();
    EXPECT_EQ(SceneState(), Before);
    if (Command == Qt::Key_F3) LoadMessage = Message;
  }

  // Given from outside, the file is refused with the same message as F3's.
  for (const TOutside& Way : Outside) {
    SCOPED_TRACE(Way.Name);
    Dialogs.ClearSeen();
    // No file answer is queued here, because these ways open the file without a chooser.
    Dialogs.Expect(GetParam().Answer);
    Way.Open(FileName);
    EXPECT_EQ(Dialogs.MessageTexts(), QStringList{LoadMessage});
    EXPECT_EQ(SceneState(), Before);
  }
}

// Records, like springs, are counted from 0. In bad_mass the third field of the second record is
// not a number; in bad_target the spring points to vertex 7 while the text has one vertex; in
// cut_short two springs are announced but one target and stiffness pair follows, so the target of
// spring 1 is missing. The last case gets an offer to read the file with a comma, and Cancel keeps
// the scene unchanged.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFile,
    ::testing::Values(
        TBrokenCase{"missing", nullptr, {"sa nedá otvoriť"}},
        TBrokenCase{
            "bad_mass", "%1#2#3#0#0#0#%1#2#ťažká#0#0#0#\r\n", {"Záznam vrcholu 1", "pole hmotnosť", "ťažká"}},
        TBrokenCase{"bad_target", "%1#2#3#0#0#1#7#50#\r\n", {"Záznam vrcholu 0", "pole cieľ pružiny 0"}},
        TBrokenCase{"cut_short", "%1#2#3#0#0#2#0#50#\r\n", {"Záznam vrcholu 0", "pole cieľ pružiny 1"}},
        TBrokenCase{"not_a_scene",
                    "\x89PNG\r\n\x1A\n",
                    {"nie je súbor scény. Záznam vrcholu 0, pole X (znak 2): text sa skončil"}},
        TBrokenCase{"other_separator",
                    "%1,5#2#3#0#0#0#\r\n",
                    {"nie je súbor scény. Záznam vrcholu 0, pole X", "s čiarkou („,“)",
                     "\n\nNačítať súbor s desatinnou čiarkou?"},
                    TAnswer::ClickCancel}),
    TCaseName());

TEST_F(FileCommands, AFileSavedWithTheOtherSeparatorIsReadWithItOnOk) {
  // The destructor puts the point back even when an ASSERT leaves the test early; otherwise later
  // tests in the same process would run with the comma.
  struct TRestore {
    ~TRestore() { FormatSettings.DecimalSeparator = '.'; }
  } Restore;
  // Each file uses the separator that is not the user's own, and the question offers exactly that
  // other one.
  const struct {
    char Own;
    const char* Content;
    const char* Question;
  } Cases[] = {{'.', "%1,5#2#3#0,25#0#0#%4#5,5#0#0#0#0#\r\n", "Načítať súbor s desatinnou čiarkou?"},
               {',', "%1.5#2#3#0.25#0#0#%4#5.5#0#0#0#0#\r\n", "Načítať súbor s desatinnou bodkou?"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Own);
    FormatSettings.DecimalSeparator = C.Own;
    const QString FileName = TempPath(QStringLiteral("other.txt"));
    WriteBytes(FileName, C.Content);
    for (const bool Replace : {true, false}) {
      Scene().Clear();
      BuildScene();
      const std::string Before = Scene().SaveToText();
      Dialogs.ClearSeen();
      Dialogs.ExpectFile(FileName);
      Dialogs.Expect(TAnswer::ClickOk);
      Key(Replace ? Qt::Key_F3 : Qt::Key_F4);
      ASSERT_EQ(Dialogs.MessageTexts().size(), 1);
      EXPECT_TRUE(Dialogs.MessageTexts()[0].endsWith(QString::fromUtf8(C.Question)))
          << Dialogs.MessageTexts()[0].toStdString();
      // Read with the other separator; the user's stays.
      ASSERT_EQ(Scene().Particles().size(), Replace ? 2u : 5u);
      // Replacing leaves the file's 2 vertices, so its first is at 0; appending puts them after
      // the 3 of BuildScene, so its first is at 3 of 5.
      const TParticles& First = Scene().Particles()[Replace ? 0 : 3];
      EXPECT_EQ(First.Position.X, 1.5);
      EXPECT_EQ(First.Velocity.X, 0.25);
      EXPECT_EQ(Scene().Particles().back().Position.Y, 5.5);
      EXPECT_EQ(FormatSettings.DecimalSeparator, C.Own);
      Key(Qt::Key_Z, Qt::ControlModifier);  // one entry, as any load
      EXPECT_EQ(Scene().SaveToText(), Before);
    }
  }
}

TEST_F(FileCommands, FailedSaveSaysWhichFileAndWhy) {
  BuildScene();
  // The folder does not exist, so the file cannot be created. The OK queued below answers the
  // report of that failure.
  const QString Missing = TempPath("no-such-folder/scene.txt");
  Dialogs.ExpectFile(Missing);
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F2);
  ASSERT_EQ(Dialogs.MessageTexts().size(), 1);
  const QString Message = Dialogs.MessageTexts()[0];
  EXPECT_TRUE(Message.contains(QDir::toNativeSeparators(Missing))) << Message.toStdString();
  EXPECT_TRUE(Message.contains(QStringLiteral("zapísať"))) << Message.toStdString();
  EXPECT_EQ(Dialogs.Seen().back().Icon, QMessageBox::Critical);
  EXPECT_EQ(Scene().Particles().size(), 3u);  // and the program goes on
}

TEST_F(FileCommands, LoadKeepsARunningAnimationRunning) {
  BuildScene();
  Save(TempPath("run.txt"));
  Key(Qt::Key_F5);
  Load(TempPath("run.txt"), true);
  EXPECT_TRUE(Form().Timer1->isActive());
  EXPECT_EQ(Form().Button1->text(), TForm1::StopCaption);
  // Stops the animation again so that the test does not end with the timer running.
  Key(Qt::Key_F5);
}

}  // namespace
