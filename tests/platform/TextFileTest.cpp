// Scene files on disk: what is read back, the exact bytes written, and that a
// failure names the file and never damages what was there.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <ostream>
#include <string>

#include "CaseName.h"
#include "SceneFileFixture.h"
#include "platform/Exceptions.h"
#include "platform/TextFile.h"

namespace {

// ---- Reading ---------------------------------------------------------------

struct ReadCase {
  const char* Name;
  std::string Bytes;
  std::string Text;
};
void PrintTo(const ReadCase& C, std::ostream* Out) {
  *Out << C.Name << ": " << testing::PrintToString(C.Bytes) << " reads as " << testing::PrintToString(C.Text);
}

class ReadSceneFileCase : public TextFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadSceneFileCase, GivesTheBytesWithoutLineBreaksUpToCtrlZ) {
  Put(Path("scene.txt"), GetParam().Bytes);
  EXPECT_EQ(ReadSceneFile(Path("scene.txt")), GetParam().Text);
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(Files, ReadSceneFileCase,
                         testing::Values(ReadCase{"Empty", "", ""}, ReadCase{"OnlyLineEnd", "\r\n", ""},
                                         ReadCase{"SavedLine", "0;1;2;3\r\n", "0;1;2;3"},
                                         ReadCase{"BreaksAnywhere", "\n1\r2.\r\n\n5\n\r;\r", "12.5;"},
                                         ReadCase{"CtrlZEndsTheText", "12\x1A;34\r\n", "12"},
                                         ReadCase{"CtrlZFirst",
                                                  "\x1A"
                                                  "12",
                                                  ""},
                                         ReadCase{"EightBitAndNulKept", "a\xE1\xFF\x00z"s, "a\xE1\xFF\x00z"s},
                                         ReadCase{"Long", std::string(100000, '7') + "\r\n",
                                                  std::string(100000, '7')}),
                         TCaseName());

TEST_F(TextFileTest, ReadingWhatCannotBeOpenedNamesTheFile) {
  const QString Missing = Path("nie je.txt");
  ExpectNamesFile(ErrorOf([&] { ReadSceneFile(Missing); }), Missing, "sa nedá otvoriť");
  ExpectNamesFile(ErrorOf([&] { ReadSceneFile(Dir.path()); }), Dir.path(), "sa nedá otvoriť");
}

// ---- Writing ---------------------------------------------------------------

TEST_F(TextFileTest, WritesTheTextAndCrLfExactly) {
  WriteSceneFile(Path("empty.txt"), "");
  EXPECT_EQ(Get(Path("empty.txt")), "\r\n");
  const std::string Text = "1,5;0;\xE1\x00\xFF;2"s;
  WriteSceneFile(Path("scéna.txt"), Text);
  EXPECT_EQ(Get(Path("scéna.txt")), Text + "\r\n");
  EXPECT_EQ(ReadSceneFile(Path("scéna.txt")), Text);
  // A shorter text replaces a longer file entirely.
  WriteSceneFile(Path("scéna.txt"), "7");
  EXPECT_EQ(Get(Path("scéna.txt")), "7\r\n");
  EXPECT_EQ(Entries(), QStringList({"empty.txt", "scéna.txt"}));
}

TEST_F(TextFileTest, WritingIntoAMissingFolderFailsAndCreatesNothing) {
  const QString Target = Path("chýba/scene.txt");
  ExpectNamesFile(ErrorOf([&] { WriteSceneFile(Target, "1"); }), Target, "sa nedá zapísať");
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(TextFileTest, WritingOverAFolderFailsAndLeavesItAlone) {
  const QString Target = Path("folder");
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
  Put(Path("folder/inside.txt"), "old");
  ExpectNamesFile(ErrorOf([&] { WriteSceneFile(Target, "1"); }), Target, "sa nedá zapísať");
  EXPECT_TRUE(QFileInfo(Target).isDir());
  EXPECT_EQ(Get(Path("folder/inside.txt")), "old");
  EXPECT_EQ(Entries(), QStringList({"folder"}));  // no half-written file left beside it
}

// A write that runs out of room half-way: the file size limit of the process
// stops it for any user, root included.
TEST_F(TextFileTest, FailedWriteLeavesTheOldFileAsItWas) {
  const QString Target = Path("scene.txt");
  Put(Target, "old scene\r\n");
  const std::string Message =
      ErrorUnderSizeLimit(64, [&] { WriteSceneFile(Target, std::string(100000, '5')); });
  ExpectNamesFile(Message, Target, "sa nedá zapísať");
  EXPECT_EQ(Get(Target), "old scene\r\n");
  EXPECT_EQ(Entries(), QStringList({"scene.txt"}));
}

TEST_F(TextFileTest, ReadOnlyFolderLeavesTheOldFileAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const QString Target = Path("scene.txt");
  Put(Target, "old scene\r\n");
  ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  const std::string Message = ErrorOf([&] { WriteSceneFile(Target, "new"); });
  QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ExpectNamesFile(Message, Target, "sa nedá zapísať");
  EXPECT_EQ(Get(Target), "old scene\r\n");
}

// ---- Existence -------------------------------------------------------------

TEST_F(TextFileTest, FileExistsOnlyForRegularFiles) {
  Put(Path("a.txt"), "");
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
  ASSERT_TRUE(QFile::link(Path("a.txt"), Path("link.txt")));
  ASSERT_TRUE(QFile::link(Path("gone.txt"), Path("dangling.txt")));
  EXPECT_TRUE(FileExists(Path("a.txt")));
  EXPECT_TRUE(FileExists(Path("link.txt")));
  EXPECT_FALSE(FileExists(Path("dangling.txt")));
  EXPECT_FALSE(FileExists(Path("folder")));
  EXPECT_FALSE(FileExists(Path("b.txt")));
  EXPECT_FALSE(FileExists(QString()));
}

}  // namespace
