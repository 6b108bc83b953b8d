// Scene files on disk: what is read back, the exact bytes written, and that a
// failure names the file and never damages what was there.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <ostream>
#include <string>

#include "CaseName.h"
#include "FileFolderTest.h"
#include "platform/core/Exceptions.h"
#include "scene/SceneFile.h"

namespace {

class SceneFileTest : public TFileFolderTest {};

// ---- Reading ---------------------------------------------------------------

struct ReadCase {
  const char* Name;
  std::string Bytes;
  std::string Text;
};
void PrintTo(const ReadCase& C, std::ostream* Out) {
  *Out << C.Name << ": " << testing::PrintToString(C.Bytes) << " reads as " << testing::PrintToString(C.Text);
}

class ReadSceneFileCase : public SceneFileTest, public testing::WithParamInterface<ReadCase> {};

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

TEST_F(SceneFileTest, ReadingWhatCannotBeOpenedNamesTheFile) {
  const QString Missing = Path("nie je.txt");
  ExpectNamesFile(ErrorOf([&] { ReadSceneFile(Missing); }), Missing, "sa nedá otvoriť");
  ExpectNamesFile(ErrorOf([&] { ReadSceneFile(Dir.path()); }), Dir.path(), "sa nedá otvoriť");
}

// ---- Writing ---------------------------------------------------------------

TEST_F(SceneFileTest, WritesTheTextAndCrLfExactly) {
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

// Failed writes: SceneFileFaultsTest.cpp.

}  // namespace
