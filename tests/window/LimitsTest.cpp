// The window at the limits of what it reads and writes: a long load shows
// its progress and can be stopped leaving the scene as it was; an added
// file that would make the scene too large is refused naming the limit; a
// save beyond the file size limit ends in the message and keeps the scene;
// the program itself ignores the signals that would end it on such writes.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fstream>

#include "HostileFiles.h"
#include "WindowTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/qt/BitmapImage.h"
#include "platform/qt/TextFile.h"
#include "platform/widgets/ProgressDialog.h"
#include "scene/DrawingArea.h"
#include "scene/SceneLimits.h"
#include "window/SceneDocument.h"

namespace {

const std::string Scene = "%100#100#0#0#0#1#1#50#%150#100#2.5#0#0#1#0#50#";

// A file of Count copies of Record.
void WriteRecords(const QString& FileName, const std::string& Record, int Count) {
  std::ofstream Out(QFile::encodeName(FileName).toStdString(), std::ios::binary);
  for (int I = 0; I < Count; ++I) Out << Record;
}

class DocumentLimits : public ::testing::Test {
 protected:
  DocumentLimits() : Image(DesignImageWidth, DesignImageHeight), Document(&Image) {
    FormatSettings.DecimalSeparator = '.';
    Document.Scene().LoadFromText(Scene, true);
  }

  // The message of the exception that Load raises; the scene and the
  // history stay as they were.
  template <class F>
  std::string RefusalOf(F Load) {
    const int Entries = Document.History().Count();
    std::string Message = "<loaded>";
    try {
      Load();
    } catch (const Exception& Error) {
      Message = Error.Message();
    }
    EXPECT_EQ(Document.Scene().SaveToText(), Scene);
    EXPECT_EQ(Document.History().Count(), Entries);
    return Message;
  }

  QTemporaryDir Folder;
  TBitmapImage Image;
  TSceneDocument Document;
};

// Stops the work at its first report, as a click on "Zrušiť" does.
struct TStopAtOnce : TProgress {
  void Report(std::int64_t, std::int64_t) override { throw EAbort(); }
};

}  // namespace

TEST_F(DocumentLimits, AStoppedLoadLeavesTheSceneAndTheHistoryAsTheyWere) {
  const QString File = Folder.filePath("big.txt");
  WriteRecords(File, "%1#2#3#0#0#0#", 200000);  // 2.6 MB: reported on the way
  for (const bool Replace : {true, false}) {
    TStopAtOnce Stop;
    EXPECT_EQ(RefusalOf([&] { Document.LoadFile(File, Replace, &Stop); }), "Zrušené.");
  }
  // Not stopped, it loads.
  Document.LoadFile(File, false);
  EXPECT_EQ(Document.Scene().Particles().size(), 200002u);
}

TEST_F(DocumentLimits, AnAddedFileIsCountedWithTheScenesOwnVertices) {
  const QString File = Folder.filePath("many.txt");
  WriteRecords(File, "%1#2#3#0#0#0#", kMaxSceneVertices - 1);
  EXPECT_EQ(RefusalOf([&] { Document.LoadFile(File, false); }),
            "Súbor „" + File.toStdString() +
                "“ sa nedá načítať. Záznam vrcholu 999998 (znak 12999975): scéna môže mať najviac 1 000 000 "
                "vrcholov a 2 už má.");
  // In place of the scene it fits.
  Document.LoadFile(File, true);
  EXPECT_EQ(Document.Scene().Particles().size(), std::size_t(kMaxSceneVertices - 1));
}

TEST_F(DocumentLimits, AFileNameWithALineBreakIsShownOnOneLine) {
  const QString Missing = Folder.filePath("dva\nriadky.txt");
  EXPECT_EQ(RefusalOf([&] { Document.LoadFile(Missing, true); }),
            "Súbor „" + Folder.path().toStdString() +
                "/dva\\x0Ariadky.txt“ sa nedá otvoriť: súbor alebo priečinok neexistuje.");
  const QString Broken = Folder.filePath("zlý\tsúbor.txt");
  WriteBytes(Broken, "%1#x#\r\n");
  EXPECT_EQ(RefusalOf([&] { Document.LoadFile(Broken, true); }),
            "Súbor „" + Folder.path().toStdString() +
                "/zlý\\x09súbor.txt“ nie je súbor scény. Záznam vrcholu 0, pole Y (znak 4): „x“ nie je "
                "platné reálne "
                "číslo.");
}

// ---- The progress dialog ---------------------------------------------------

TEST(ProgressDialog, ShowsItselfForWorkOfMoreThanHalfASecondAndZrusitStopsTheWork) {
  QWidget Window;
  Window.show();
  // Work nearly done when it first reports shows nothing.
  {
    TProgressDialog Quick(&Window, QStringLiteral("Načítava sa súbor…"));
    QTest::qSleep(60);
    Quick.Report(95, 100);
    EXPECT_FALSE(Quick.Dialog().isVisible());
  }
  // Work that goes on for longer shows the dialog.
  TProgressDialog Progress(&Window, QStringLiteral("Načítava sa súbor…"));
  QProgressDialog& Dialog = Progress.Dialog();
  QElapsedTimer Clock;
  Clock.start();
  for (int Done = 1; !Dialog.isVisible() && Clock.elapsed() < 5000; ++Done) {
    QTest::qSleep(20);
    Progress.Report(std::min(Done, 99), 1000);
  }
  ASSERT_TRUE(Dialog.isVisible());
  EXPECT_EQ(Dialog.windowModality(), Qt::WindowModal);
  EXPECT_EQ(Dialog.labelText(), QStringLiteral("Načítava sa súbor…"));
  QPushButton* Cancel = Dialog.findChild<QPushButton*>();
  ASSERT_NE(Cancel, nullptr);
  EXPECT_EQ(Cancel->text(), QStringLiteral("Zrušiť"));
  QTest::mouseClick(Cancel, Qt::LeftButton);
  QTest::qSleep(40);
  EXPECT_THROW(Progress.Report(50, 100), EAbort);
}

// ---- Saving under a file size limit ----------------------------------------

namespace {

class SaveLimits : public TWindowTest {};

}  // namespace

TEST_F(SaveLimits, ASaveBeyondTheFileSizeLimitSaysSoKeepsTheSceneAndTheOldFile) {
  // As the program does at start: the limit then fails the write instead
  // of ending the program.
  IgnoreWriteSignals();
  const QString Target = TempPath("scene.txt");
  WriteBytes(Target, "%1#2#0#0#0#0#\r\n");
  for (int I = 0; I < 200; ++I) Scene().AddParticle(MakeVector(I * 0.123, 7.25), MakeVector(0, 0), 1.5);
  const std::string Before = SceneState();
  rlimit Saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
  rlimit Small = Saved;
  Small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
  Dialogs.ExpectFile(Target);
  Dialogs.Expect(TAnswer::ClickOk);  // overwrite
  Dialogs.Expect(TAnswer::ClickOk);  // the report
  Key(Qt::Key_F2);
  setrlimit(RLIMIT_FSIZE, &Saved);
  const QStringList Texts = Dialogs.MessageTexts();
  ASSERT_EQ(Texts.size(), 2) << Texts.join("|").toStdString();
  EXPECT_EQ(Texts[1], "Súbor „" + Target + "“ sa nedá zapísať: súbor by bol väčší, ako sa dovoľuje.");
  EXPECT_EQ(SceneState(), Before);
  EXPECT_EQ(ReadBytes(Target), QByteArray("%1#2#0#0#0#0#\r\n"));
  EXPECT_EQ(EntriesOf(TempDir.path()), QStringList{"scene.txt"});
}

TEST(WindowProgram, IgnoresTheSignalsThatWouldEndItOnAFailedWrite) {
  QProcess Program;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("QT_QPA_PLATFORM", "offscreen");
  Program.setProcessEnvironment(Environment);
  Program.start(MASSSPRING_WINDOW, {});
  ASSERT_TRUE(Program.waitForStarted(10000));
  // The mask of ignored signals, bit N - 1 for signal N, once main has set it.
  const auto Ignored = [&] {
    QFile Status(QStringLiteral("/proc/%1/status").arg(Program.processId()));
    if (!Status.open(QIODevice::ReadOnly)) return 0ULL;
    for (const QByteArray& Line : Status.readAll().split('\n'))
      if (Line.startsWith("SigIgn:")) return Line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0ULL;
  };
  const unsigned long long Wanted = (1ULL << (SIGXFSZ - 1)) | (1ULL << (SIGPIPE - 1));
  QElapsedTimer Clock;
  Clock.start();
  while ((Ignored() & Wanted) != Wanted && Clock.elapsed() < 20000) QTest::qWait(50);
  EXPECT_EQ(Ignored() & Wanted, Wanted);
  Program.kill();
  Program.waitForFinished(10000);
}
