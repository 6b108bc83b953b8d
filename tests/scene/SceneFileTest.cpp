// Scene files on disk: what is read back, the exact bytes written, and that a
// failure names the file and never damages what was there.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "FileFolderTest.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NullImage.h"
#include "platform/core/Progress.h"
#include "scene/SceneFile.h"

namespace {

class SceneFileTest : public TFileFolderTest {};

// ---- Reading ---------------------------------------------------------------

struct ReadCase {
  const char* Name;
  std::string Bytes;
  std::string Text;
};
// GoogleTest finds this overload through the type's namespace and uses it to describe the
// parameter, so a failing case shows its name and both texts in escaped form.
void PrintTo(const ReadCase& C, std::ostream* Out) {
  *Out << C.Name << ": " << testing::PrintToString(C.Bytes) << " reads as " << testing::PrintToString(C.Text);
}

class ReadSceneFileCase : public SceneFileTest, public testing::WithParamInterface<ReadCase> {};

// Line breaks are dropped wherever they stand, even inside a number: "\n1\r2.\r\n\n5\n\r;\r" reads
// as "12.5;". Ctrl+Z, the byte 0x1A, ends the text, and what follows it is ignored.
TEST_P(ReadSceneFileCase, GivesTheBytesWithoutLineBreaksUpToCtrlZ) {
  Put(Path("scene.txt"), GetParam().Bytes);
  EXPECT_EQ(ReadSceneFile(Path("scene.txt")), GetParam().Text);
}

using namespace std::string_literals;
// The literal in CtrlZFirst is split because a hexadecimal escape takes in all the hex digits
// after it, so \x1A12 would be read as one escape. The s suffix keeps the zero byte in
// EightBitAndNulKept, and the long case shows that the text is not cut at a buffer's size.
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
  // The folder exists, yet it must fail with the same wording as the missing file above.
  ExpectNamesFile(ErrorOf([&] { ReadSceneFile(Dir.path()); }), Dir.path(), "sa nedá otvoriť");
}

// ---- Writing ---------------------------------------------------------------

TEST_F(SceneFileTest, WritesTheTextAndCrLfExactly) {
  WriteSceneFile(Path("empty.txt"), "");
  EXPECT_EQ(Get(Path("empty.txt")), "\r\n");
  // Holds a zero byte and bytes that are not valid UTF-8, so the check fails if the text is
  // treated as a C string or converted on its way to the disk.
  const std::string Text = "1,5;0;\xE1\x00\xFF;2"s;
  WriteSceneFile(Path("scéna.txt"), Text);
  EXPECT_EQ(Get(Path("scéna.txt")), Text + "\r\n");
  EXPECT_EQ(ReadSceneFile(Path("scéna.txt")), Text);
  // A shorter text replaces a longer file entirely.
  WriteSceneFile(Path("scéna.txt"), "7");
  EXPECT_EQ(Get(Path("scéna.txt")), "7\r\n");
  // Three saves went to two names, so two files may remain and no temporary copy.
  EXPECT_EQ(Entries(), QStringList({"empty.txt", "scéna.txt"}));
}

// ---- The largest scene -----------------------------------------------------

// A cloth of Side x Side vertices joined to their neighbours, its top row
// fixed, Spacing pixels apart (the largest within the limit: 1000 x 1000,
// 3,996,000 spring entries).
std::vector<TParticles> Cloth(int Side, double Spacing) {
  std::vector<TParticles> Particles(std::size_t(Side) * std::size_t(Side));
  // Vertices are numbered row by row: with a Side of 1000, column 3 of row 2 is vertex 2003.
  const auto At = [Side](int Column, int Row) { return Row * Side + Column; };
  for (int Row = 0; Row < Side; ++Row)
    for (int Column = 0; Column < Side; ++Column) {
      TParticles& Vertex = Particles[std::size_t(At(Column, Row))];
      Vertex.Position = MakeVector(10 + Column * Spacing, 10 + Row * Spacing);
      Vertex.Mass = Row == 0 ? 0 : 1.5;
      // Each vertex lists its neighbours itself, so a join is stored once from either end. That
      // gives 4 · Side · (Side − 1) entries, which for 1000 is 4 · 1000 · 999 = 3,996,000.
      for (const auto& [DX, DY] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        if (Column + DX >= 0 && Column + DX < Side && Row + DY >= 0 && Row + DY < Side)
          Vertex.Springs.push_back(TSpring{At(Column + DX, Row + DY), Spacing});
    }
  return Particles;
}

std::string Repeated(const std::string& Piece, int Count) {
  std::string Text;
  for (int I = 0; I < Count; ++I) Text += Piece;
  return Text;
}

// What a scene file holds, read back as the load commands read it.
std::string ReadBack(const QString& FileName) {
  // Keeps the text as read from the disk, both to compare it with a second save and to hand it to
  // the caller.
  const std::string Text = ReadSceneFile(FileName);
  std::vector<TParticles> Loaded = ReadSceneText(Text, FileName, {});
  TNullImage Surface(679, 530);
  TMassSpring Copy(&Surface);
  // Hands the loaded vertices to a fresh scene, so the text saved from it can come only from what
  // was parsed.
  Copy.ExchangeParticles(Loaded);
  EXPECT_EQ(Copy.SaveToText(), Text) << "the text reads back as itself";
  return Text;
}

TEST_F(SceneFileTest, TheLargestClothSavedAfterStepsOpensAgain) {
  TNullImage Surface(679, 530);
  TMassSpring Scene(&Surface);
  std::vector<TParticles> Particles = Cloth(1000, 0.45);
  Scene.ExchangeParticles(Particles);
  // Guards the test's own premise: with fewer entries it would pass without coming near the limit.
  ASSERT_EQ(Scene.End().SpringEntries, 3996000);
  // The numbers stop being whole, and the text grows.
  const std::size_t Whole = Scene.SaveToText().size();
  for (int Step = 0; Step < 3; ++Step) Scene.Step(false, 0.005);
  // This overload takes the scene itself, so the check below compares the file with the text that
  // SaveToText gives for the same state.
  WriteSceneFile(Path("cloth.txt"), Scene);
  const std::string Text = ReadBack(Path("cloth.txt"));
  EXPECT_EQ(Text, Scene.SaveToText());
  EXPECT_GT(Text.size(), Whole + Whole / 4);
}

TEST_F(SceneFileTest, TheLargestSceneAtItsLongestTextOpensAgain) {
  // A million vertices and four million entries, every real of 15 digits
  // with a negative exponent of three, every target of six digits.
  std::vector<TParticles> Particles(static_cast<std::size_t>(kMaxSceneVertices));
  for (int I = 0; I < kMaxSceneVertices; ++I) {
    // The factor 1e-100 forces a three-digit exponent. The added steps of 1e-13 vary the digits
    // but leave the fifteenth one a 5, as in 1.23456789012345 and 1.23456789012355, so no value
    // ends in a zero that could shorten its text.
    const double Long = -(1.23456789012345 + (I % 1000) * 1e-13) * 1e-100;
    Particles[std::size_t(I)] = TParticles{{Long, Long}, Long, {Long, Long}, {}};
    // Targets run from 100000 to 999999: six digits each, and below the count of a million
    // vertices. For I = 899999 and K = 1 the remainder wraps to 0 and the target is 100000 again.
    for (int K = 0; K < 4; ++K)
      Particles[std::size_t(I)].Springs.push_back(TSpring{100000 + (I + K) % 900000, Long});
  }
  TNullImage Surface(679, 530);
  TMassSpring Scene(&Surface);
  Scene.ExchangeParticles(Particles);
  WriteSceneFile(Path("longest.txt"), Scene);
  const std::string Text = ReadBack(Path("longest.txt"));
  // As long as the limit counts, but for the count of each record, one
  // digit where the longest has seven.
  EXPECT_EQ(std::int64_t(Text.size()), kLongestSceneText - 6 * kMaxSceneVertices);
}

// Each part goes over one limit by one and stays within the others. The last text is one byte
// short of the file limit, but the two bytes of the line end bring it to 268,435,457. All the
// refusals must come before the old file is touched.
TEST_F(SceneFileTest, AScenePastTheLimitIsNotSavedAndTheOldFileStays) {
  const QString Target = Path("scene.txt");
  Put(Target, "old scene\r\n");
  TNullImage Surface(679, 530);
  TMassSpring Scene(&Surface);
  std::vector<TParticles> Many(std::size_t(kMaxSceneVertices) + 1);
  Scene.ExchangeParticles(Many);
  EXPECT_EQ(ErrorOf([&] { WriteSceneFile(Target, Scene); }),
            "Súbor „" + Target.toStdString() +
                "“ sa nedá zapísať: scéna má 1 000 001 vrcholov, načíta sa najviac 1 000 000.");
  std::vector<TParticles> One(1);
  // A single vertex with every entry leading back to itself, so the count of entries is what goes
  // over, not the count of vertices.
  One[0].Springs.assign(std::size_t(kMaxSceneSpringEntries) + 1, TSpring{0, 1});
  Scene.ExchangeParticles(One);
  EXPECT_EQ(ErrorOf([&] { WriteSceneFile(Target, Scene); }),
            "Súbor „" + Target.toStdString() +
                "“ sa nedá zapísať: scéna má 4 000 001 záznamov pružín, načíta sa najviac 4 000 000.");
  // A text too long to be read again.
  EXPECT_EQ(ErrorOf([&] { WriteSceneFile(Target, std::string(std::size_t(kMaxSceneFileBytes) - 1, '7')); }),
            "Súbor „" + Target.toStdString() +
                "“ sa nedá zapísať: súbor by mal 268 435 457 bajtov, načíta sa najviac 268 435 456 bajtov.");
  EXPECT_EQ(Get(Target), "old scene\r\n");
  EXPECT_EQ(Entries(), QStringList{"scene.txt"});
}

TEST_F(SceneFileTest, ATextThatDoesNotReadOrRunsOutOfMemoryNamesTheFile) {
  const QString File = Path("riadok\nďalší.txt");
  const std::string Shown = Dir.path().toStdString() + "/riadok\\x0Aďalší.txt";
  // A text whose very first record does not read is no scene's; one that
  // fails further on is a broken scene.
  const struct {
    const char* Text;
    std::string Message;
  } Cases[] = {
      {"%1#x#", "“ nie je súbor scény. Záznam vrcholu 0, pole Y (znak 4): „x“ nie je platné reálne číslo."},
      {"%1#2#3#0#0#0#%1#x#",
       "“ sa nedá načítať. Záznam vrcholu 1, pole Y (znak 17): „x“ nie je platné reálne číslo."},
      {"%1#2#3#0#0#1#5#10#",
       "“ sa nedá načítať. Záznam vrcholu 0, pole cieľ pružiny 0: „5“ neoznačuje žiadny vrchol v texte (má 1 "
       "vrchol)."},
  };
  for (const auto& C : Cases) {
    try {
      ReadSceneText(C.Text, File, {});
      ADD_FAILURE() << "read " << C.Text;
    } catch (const EConvertError& Error) {
      EXPECT_EQ(Error.Message(), "Súbor „" + Shown + C.Message);
    }
  }
  struct : TProgress {
    void Report(std::int64_t, std::int64_t) override { throw std::bad_alloc(); }
  } OutOfMemory;
  EXPECT_EQ(ErrorOf([&] { ReadSceneText(Repeated("%0#0#0#0#0#0#", 250000), File, {}, &OutOfMemory); }),
            "Súbor „" + Shown + "“ sa nedá načítať: nedostatok pamäte.");
}

// Failed writes: SceneFileFaultsTest.cpp.

}  // namespace
