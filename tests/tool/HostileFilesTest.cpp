// The tool given what is not a scene file: it answers at once with one line
// that names the file once and says what the file is.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "HostileFiles.h"
#include "scene/SceneFile.h"
#include "tool/SimTool.h"

namespace {

// Runs the tool inside the test process against files it cannot read or write, and checks the exit
// status and what the error message says. RunTool collects both output streams as strings and
// returns them with the status, 1 for a refusal and 0 for success. The first two tests go through
// it with tables of cases. The last one calls RunSimTool directly, because its standard output has
// to be a real device that refuses writes.
struct TFailure {
  int Status;
  std::string Out;
  std::string Err;
};

TFailure RunTool(const std::vector<std::string>& Arguments) {
  std::ostringstream Out, Err;
  const int Status = RunSimTool(Arguments, Out, Err);
  return {Status, Out.str(), Err.str()};
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". The tests expect exactly 1, so a message that leaves the name out fails just as
// one that repeats it.
std::size_t Occurrences(const std::string& Text, const std::string& Part) {
  std::size_t Count = 0;
  for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) ++Count;
  return Count;
}

}  // namespace

TEST(SimToolHostileFiles, RefusesWhatIsNotAReadableSceneFileNamingItOnce) {
  QTemporaryDir Folder;
  const auto In = [&](const char* Name) { return Folder.filePath(Name).toStdString(); };
  // Nobody writes to this pipe, so a plain blocking open for reading would wait for ever and hang
  // the test.
  ASSERT_TRUE(MakeNamedPipe(Folder.filePath("pipe.txt")));
  ASSERT_TRUE(QDir(Folder.path()).mkdir("folder.txt"));
  // One byte over the limit, the smallest size to be refused: 268435456 + 1 gives the 268 435 457
  // in the expected message.
  ASSERT_TRUE(MakeSparseFile(Folder.filePath("huge.txt"), kMaxSceneFileBytes + 1));
  ASSERT_TRUE(MakeUtf16File(Folder.filePath("wide.txt")));
  const struct {
    std::vector<std::string> Arguments;
    std::string File;
    const char* Says;
  } Cases[] = {
      {{"step", In("pipe.txt")}, In("pipe.txt"), "je to pomenovaná rúra"},
      {{"render", "/dev/zero", "--out", In("x.png")}, "/dev/zero", "je to znakové zariadenie"},
      {{"step", In("folder.txt")}, In("folder.txt"), "je to priečinok"},
      {{"step", In("huge.txt")}, In("huge.txt"), "má 268 435 457 bajtov"},
      {{"step", In("wide.txt")}, In("wide.txt"), "UTF-16"},
      {{"step", In("missing.txt")}, In("missing.txt"), "súbor alebo priečinok neexistuje"},
      {{"render", In("wide.txt") + ".none", "--out", In("x.png")}, In("wide.txt.none"), "neexistuje"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File);
    const TFailure Result = RunTool(Case.Arguments);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    // The first line break must also be the last character. An empty message would pass here,
    // since npos equals 0 - 1 in an unsigned size, but the count below then finds 0 names and
    // fails.
    EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << "one line: " << Result.Err;
    EXPECT_EQ(Occurrences(Result.Err, Case.File), 1u) << Result.Err;
    EXPECT_NE(Result.Err.find(Case.Says), std::string::npos) << Result.Err;
  }
  // Both render cases name x.png as their target, so a refused input must not leave a picture
  // behind.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(In("x.png"))));
}

TEST(SimToolHostileFiles, APictureThatCannotBeWrittenNamesTheCause) {
  QTemporaryDir Folder;
  const std::string Scene = Folder.filePath("scene.txt").toStdString();
  // A valid scene of one vertex, so that a failure below can only come from the output path.
  WriteSceneFile(QString::fromStdString(Scene), "%10#10#1#0#0#0#");
  const struct {
    std::string Out;
    const char* Cause;
  } Cases[] = {
      {Folder.filePath("no/such/folder/x.png").toStdString(), "súbor alebo priečinok neexistuje"},
      {Folder.path().toStdString(), "je to priečinok"},
  };
  for (const auto& Case : Cases) {
    const TFailure Result = RunTool({"render", Scene, "--out", Case.Out, "--size", "20x20"});
    EXPECT_EQ(Result.Status, 1);
    // In the second case the target is the folder that also holds the scene, so a message naming
    // the scene's path as well would count 2.
    EXPECT_EQ(Occurrences(Result.Err, Case.Out), 1u) << Result.Err;
    EXPECT_NE(Result.Err.find(Case.Cause), std::string::npos) << Result.Err;
  }
  // And one that can be written is a whole PNG.
  const std::string Png = Folder.filePath("ok.png").toStdString();
  ASSERT_EQ(RunTool({"render", Scene, "--out", Png, "--size", "20x20"}).Status, 0);
  QFile Written(QString::fromStdString(Png));
  ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
  // Compares only the eight bytes of the PNG signature. None of them is zero, so the byte array
  // built from the literal holds them all.
  EXPECT_EQ(Written.read(8), QByteArray("\x89PNG\r\n\x1A\n"));
}

TEST(SimToolHostileFiles, StandardOutputOnAFullDiskFailsNamingTheCause) {
  // /dev/full takes nothing: every write fails with "no space left".
  QTemporaryDir Folder;
  const std::string Scene = Folder.filePath("scene.txt").toStdString();
  WriteSceneFile(QString::fromStdString(Scene), "%10#10#1#0#0#0#");
  // Opening the device succeeds; only writing fails. A file stream holds short text in its buffer,
  // so the tool has to flush and check the stream before it returns, or it would report success.
  std::ofstream Full("/dev/full");
  ASSERT_TRUE(Full.is_open());
  std::ostringstream Err;
  EXPECT_EQ(RunSimTool({"step", Scene}, Full, Err), 1);
  EXPECT_EQ(Err.str(), "massspring-sim: Štandardný výstup sa nedá zapísať: na disku už nie je miesto.\n");

  // The usage, the version, a command's help and every output that goes
  // there fail alike.
  const std::vector<std::vector<std::string>> Writers = {
      {"--help"}, {"-h"}, {"--version"}, {"step", "--help"}, {"generate", "--help"},
      {"generate", "chain", "--vertices", "2", "--out", "-"}, {"trace", Scene, "--out", "-"},
      {"render", Scene, "--out", "-", "--size", "20x20"}};
  for (const std::vector<std::string>& Arguments : Writers) {
    SCOPED_TRACE(Arguments[0] + " " + Arguments.back());
    // Each case gets a fresh stream: a failed one keeps its error state and would make the next
    // case fail whatever the tool did.
    std::ofstream Device("/dev/full");
    std::ostringstream Message;
    EXPECT_EQ(RunSimTool(Arguments, Device, Message), 1);
    EXPECT_EQ(Message.str(), "massspring-sim: Štandardný výstup sa nedá zapísať: na disku už nie je miesto.\n");
  }
}
