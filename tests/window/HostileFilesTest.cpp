// The file commands given hostile and unlucky files: what is not a regular
// file, a file beyond the size limit, another encoding, a control character
// in a field, a spring to no vertex of the file, a full disk. Each gives one
// whole message and leaves the scene and the files as they were; a command
// that waited on a pipe would fail by the test's timeout.
#include <QDir>

#include "HostileFiles.h"
#include "WindowTestSupport.h"
#include "scene/SceneFile.h"

namespace {

class HostileFiles : public TWindowTest {
 protected:
  void BuildScene() {
    Scene().AddParticle(MakeVector(100, 120), MakeVector(0, 0), 2);
    Scene().AddParticle(MakeVector(200, 100), MakeVector(0, 0), 0);
    Scene().AddSpring(0, 1, 50);
    Scene().AddSpring(1, 0, 50);
  }

  // A file name in a folder of its own: the chooser, which opens on the name
  // chosen last, is then never left with another name of the same folder.
  QString OwnFolder(const char* Name) {
    const QString Folder = QString::fromUtf8(Name).section('.', 0, 0);
    EXPECT_TRUE(QDir(TempDir.path()).mkpath(Folder));
    return TempPath(Folder + "/" + QString::fromUtf8(Name));
  }

  // The one message that the command with Key shows for FileName.
  QString MessageOf(Qt::Key Command, const QString& FileName) {
    Dialogs.ClearSeen();
    Dialogs.ExpectFile(FileName);
    Dialogs.Expect(TAnswer::ClickOk);
    Key(Command);
    const QStringList Texts = Dialogs.MessageTexts();
    EXPECT_EQ(Texts.size(), 1) << Texts.join("|").toStdString();
    return Texts.isEmpty() ? QString() : Texts[0];
  }
};

}  // namespace

TEST_F(HostileFiles, BothLoadsRefuseWhatCannotBeASceneWithAWholeMessage) {
  const QString Pipe = OwnFolder("pipe.txt");
  ASSERT_TRUE(MakeNamedPipe(Pipe));
  const QString Huge = OwnFolder("huge.txt");
  ASSERT_TRUE(MakeSparseFile(Huge, kMaxSceneFileBytes + 1));
  ASSERT_TRUE(MakeUtf16File(OwnFolder("wide.txt")));
  WriteBytes(OwnFolder("nul.txt"), QByteArray("%1#1") + '\0' + "5#0#0#0#0#\r\n");
  WriteBytes(OwnFolder("utf8.txt"), QByteArray("%1#2#\xC5#0#0#0#\r\n"));
  // (A folder typed in the chooser opens the folder: it never reaches the
  // command.) A spring to the vertex before the file's first: an appending load once
  // took it as a vertex of the scene.
  WriteBytes(OwnFolder("before.txt"), QByteArray("%1#2#1#0#0#1#-1#50#\r\n"));
  const struct {
    QString File;
    QStringList Says;
  } Cases[] = {
      {Pipe, {"sa nedá otvoriť: je to pomenovaná rúra, nie obyčajný súbor."}},
      {"/dev/zero", {"je to znakové zariadenie, nie obyčajný súbor."}},
      {Huge, {"má 268 435 457 bajtov, najviac sa načíta 268 435 456 bajtov (256 MiB)"}},
      {OwnFolder("wide.txt"), {"UTF-16"}},
      {OwnFolder("nul.txt"), {"pole Y (znak 4): „1\\x005“ nie je platné reálne číslo."}},
      {OwnFolder("utf8.txt"), {"pole hmotnosť (znak 6): „\\xC5“ nie je platné reálne číslo."}},
      {OwnFolder("before.txt"), {"pole cieľ pružiny 0: „-1“ neoznačuje žiadny vrchol v texte (má 1 vrchol)."}},
  };
  BuildScene();
  const std::string Before = SceneState();
  for (const auto& Case : Cases)
    for (const Qt::Key Command : {Qt::Key_F3, Qt::Key_F4}) {
      SCOPED_TRACE(Case.File.toStdString() + (Command == Qt::Key_F3 ? " load" : " load to other"));
      const QString Message = MessageOf(Command, Case.File);
      EXPECT_EQ(Message.count(QDir::toNativeSeparators(Case.File)), 1) << Message.toStdString();
      for (const QString& Part : Case.Says) EXPECT_TRUE(Message.contains(Part)) << Message.toStdString();
      EXPECT_EQ(SceneState(), Before);
    }
}

TEST_F(HostileFiles, SavingOntoAFullDiskSaysSoAndKeepsTheOldFile) {
  const TSmallFileSystem FileSystem(TempPath("small"), "16k");
  if (!FileSystem.Missing().empty()) GTEST_SKIP() << FileSystem.Missing();
  const QString Small = FileSystem.Path();
  const QString Target = Small + "/scene.txt";
  WriteBytes(Target, "%1#2#0#0#0#0#\r\n");
  // A scene whose text does not fit in 16 KiB.
  for (int I = 0; I < 2000; ++I) Scene().AddParticle(MakeVector(I * 0.123, 7.25), MakeVector(0, 0), 1.5);
  Dialogs.ExpectFile(Target);
  Dialogs.Expect(TAnswer::ClickOk);  // overwrite
  Dialogs.Expect(TAnswer::ClickOk);  // the report
  Key(Qt::Key_F2);
  const QStringList Texts = Dialogs.MessageTexts();
  ASSERT_EQ(Texts.size(), 2) << Texts.join("|").toStdString();
  EXPECT_TRUE(Texts[1].contains("sa nedá zapísať: na disku už nie je miesto.")) << Texts[1].toStdString();
  EXPECT_EQ(ReadBytes(Target), QByteArray("%1#2#0#0#0#0#\r\n"));
  EXPECT_EQ(EntriesOf(Small), QStringList{"scene.txt"});
}
