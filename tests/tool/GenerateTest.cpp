// The generate command: the scene texts of small shapes, the same scene as
// the shape generator gives the window, and where it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "ToolRun.h"
#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "scene/DrawingArea.h"
#include "shapes/Shapes.h"

namespace {

// Arguments is a copy, so the shared tables of cases stay as they are.
std::vector<std::string> Generate(std::vector<std::string> Arguments) {
  Arguments.insert(Arguments.begin(), "generate");
  return Arguments;
}

struct TTextCase {
  std::string Name;
  std::vector<std::string> Arguments;  // after "generate"
  std::string Text;                    // without the line end
};

class GenerateText : public testing::TestWithParam<TTextCase> {};

TEST_P(GenerateText, WritesTheShapesSceneText) {
  const TTextCase& Case = GetParam();
  const TRun Result = RunTool(Generate(Case.Arguments));
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(Result.Out, Case.Text + "\r\n");
}

// A "%" starts a vertex: its x, y and mass, two zeros, the number of its neighbours, then for each
// neighbour its index, from 0, and the spring's rest length. In grid_defaults three columns give
// vertex 0 the neighbours 1 on its right and 3 below, both at 20. A fixed vertex has mass 0
// whatever --mass says, as the ends of chain_both_ends_fixed show. The panel of
// bridge_of_mass_0_all_fixed is 6 wide and 4 high, so its diagonals rest at sqrt(3^2 + 4^2) = 5.
const TTextCase TextCases[] = {
    // The top row fixed; right then lower neighbour; 20 apart from 20,20.
    {"grid_defaults",
     {"grid", "--columns", "3", "--rows", "2", "--decimal-separator", "."},
     "%20#20#0#0#0#2#1#20#3#20#%40#20#0#0#0#3#0#20#2#20#4#20#%60#20#0#0#0#2#1#20#5#20#"
     "%20#40#1#0#0#2#0#20#4#20#%40#40#1#0#0#3#1#20#3#20#5#20#%60#40#1#0#0#2#2#20#4#20#"},
    // Both diagonals rest at sqrt(200); the separator of the text is ','.
    {"grid_both_diagonals_nothing_fixed",
     {"grid", "--columns", "2", "--rows", "2", "--spacing", "10", "--mass", "2.5", "--fixed", "none",
      "--diagonals", "both", "--at", "0,0", "--decimal-separator", ","},
     "%0#0#2,5#0#0#3#1#10#2#10#3#14,142135623731#%10#0#2,5#0#0#3#0#10#3#10#2#14,142135623731#"
     "%0#10#2,5#0#0#3#0#10#1#14,142135623731#3#10#%10#10#2,5#0#0#3#0#14,142135623731#1#10#2#10#"},
    {"chain_defaults",
     {"chain", "--vertices", "3", "--decimal-separator", "."},
     "%20#20#0#0#0#1#1#20#%40#20#1#0#0#2#0#20#2#20#%60#20#1#0#0#1#1#20#"},
    {"chain_both_ends_fixed",
     {"chain", "--vertices", "3", "--fixed", "both", "--spacing", "0.5", "--mass", "3", "--at", "-4,7.25",
      "--decimal-separator", "."},
     "%-4#7.25#0#0#0#1#1#0.5#%-3.5#7.25#3#0#0#2#0#0.5#2#0.5#%-3#7.25#0#0#0#1#1#0.5#"},
    // The deck first, both ends fixed; the top chord 35 higher at the
    // panels' middles, its diagonals at sqrt(20^2 + 35^2).
    {"bridge_defaults",
     {"bridge", "--panels", "2", "--decimal-separator", "."},
     "%20#55#0#0#0#2#1#40#3#40.3112887414927#%60#55#1#0#0#4#0#40#2#40#3#40.3112887414927#4#40.3112887414927#"
     "%100#55#0#0#0#2#1#40#4#40.3112887414927#%40#20#1#0#0#3#0#40.3112887414927#1#40.3112887414927#4#40#"
     "%80#20#1#0#0#3#3#40#1#40.3112887414927#2#40.3112887414927#"},
    {"bridge_of_mass_0_all_fixed",
     {"bridge", "--panels", "1", "--width", "6", "--height", "4", "--mass", "0", "--at", "0,0",
      "--decimal-separator", "."},
     "%0#4#0#0#0#2#1#6#2#5#%6#4#0#0#0#2#0#6#2#5#%3#0#0#0#0#2#0#5#1#5#"},
};
INSTANTIATE_TEST_SUITE_P(Shapes, GenerateText, testing::ValuesIn(TextCases), TCaseName());

// Arguments must describe the same scene as Shape and At, once in the tool's words and once in the
// generator's types.
struct TSameCase {
  std::string Name;
  std::vector<std::string> Arguments;  // after "generate"
  TShape Shape;
  TVector At;
};

class GenerateAsTheWindow : public testing::TestWithParam<TSameCase> {};

// The window's dialog adds the generator's vertices to the scene; the tool
// writes the same scene.
TEST_P(GenerateAsTheWindow, WritesTheSceneTheGeneratorMakes) {
  const TSameCase& Case = GetParam();
  std::vector<std::string> Arguments = Generate(Case.Arguments);
  Arguments.insert(Arguments.end(), {"--decimal-separator", "."});
  const TRun Result = RunTool(Arguments);
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  // The scene is given a pointer to the image, so the image is declared first and destroyed last.
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  AddShape(Scene, Case.Shape, Case.At);
  // SaveToText takes no separator, so this global setting has to match the "." given to the tool
  // above, or a fraction such as 12.5 would be written differently. Set after RunTool, it holds
  // whatever the run did to it.
  FormatSettings.DecimalSeparator = '.';
  EXPECT_EQ(Result.Out, Scene.SaveToText() + "\r\n");
}

// The braces fill the fields of TGridShape by position, so the parameters keep the order of the
// fields.
TGridShape Grid(int Columns, int Rows, double Spacing, double Mass, TGridFixed Fixed, TDiagonals Diagonals) {
  return TGridShape{Columns, Rows, Spacing, Mass, Fixed, Diagonals};
}

// The cases named defaults pin what the tool uses when an option is left out: a grid 20 apart, of
// mass 1, its top row fixed and without diagonals; a ring of mass 1 with spokes; a bridge of mass
// 1 with panels 40 wide and 35 high; and 20,20 for --at.
const TSameCase SameCases[] = {
    {"grid_defaults",
     {"grid", "--columns", "4", "--rows", "3"},
     Grid(4, 3, 20, 1, TGridFixed::Top, TDiagonals::None),
     {20, 20}},
    {"grid_corners_one_diagonal",
     {"grid", "--columns", "5", "--rows", "4", "--spacing", "12.5", "--mass", "0.5", "--fixed", "corners",
      "--diagonals", "one", "--at", "100.5,30"},
     Grid(5, 4, 12.5, 0.5, TGridFixed::Corners, TDiagonals::One),
     {100.5, 30}},
    {"chain_none_fixed",
     {"chain", "--vertices", "7", "--fixed", "none", "--spacing", "33", "--mass", "1.5", "--at", "0,400"},
     TChainShape{7, 33, 1.5, TChainFixed::None},
     {0, 400}},
    {"ring_defaults", {"ring", "--vertices", "12", "--radius", "50"}, TRingShape{12, 50, 1, true}, {20, 20}},
    {"ring_without_spokes",
     {"ring", "--vertices", "7", "--radius", "33.3", "--spokes", "off", "--mass", "2", "--at", "300,100"},
     TRingShape{7, 33.3, 2, false},
     {300, 100}},
    {"bridge_defaults", {"bridge", "--panels", "6"}, TBridgeShape{6, 40, 35, 1}, {20, 20}},
    {"bridge_every_option",
     {"bridge", "--panels", "3", "--width", "50", "--height", "20", "--mass", "4", "--at", "10,300"},
     TBridgeShape{3, 50, 20, 4},
     {10, 300}},
};
INSTANTIATE_TEST_SUITE_P(Shapes, GenerateAsTheWindow, testing::ValuesIn(SameCases), TCaseName());

class GenerateTest : public TToolTest {};

TEST_F(GenerateTest, OutWritesAFileThatLoadsAsTheSameScene) {
  const std::vector<std::string> Ring = {"generate", "ring", "--vertices",          "9",
                                         "--radius", "25",   "--decimal-separator", "."};
  // The output without --out is the reference for the file and for the scene loaded back from it.
  const TRun ToOutput = RunTool(Ring);
  std::vector<std::string> ToFile = Ring;
  ToFile.insert(ToFile.end(), {"--out", Path("ring.txt")});
  const TRun Written = RunTool(ToFile);
  ASSERT_EQ(Written.Status, 0) << Written.Err;
  EXPECT_EQ(Written.Out, "");
  EXPECT_EQ(Read("ring.txt"), ToOutput.Out);
  // Zero steps load the scene and write it again, so equal text means that the file lost nothing.
  // The separator is given again because the rest lengths of this ring have fractions.
  const TRun Loaded = RunTool({"step", Path("ring.txt"), "--steps", "0", "--decimal-separator", "."});
  EXPECT_EQ(Loaded.Out, ToOutput.Out);
}

TEST_F(GenerateTest, AFailureLeavesAnOldFileAsItWas) {
  File("old.txt", "old");
  // One vertex is below the least count of 2, so the command fails with --out already given; the
  // old file must not be emptied before that check.
  const TRun Result = RunTool({"generate", "chain", "--vertices", "1", "--out", Path("old.txt")});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, "massspring-sim: --vertices: Počet vrcholov musí byť od 2 do 1 000 000, nie 1.\n");
  EXPECT_EQ(Read("old.txt"), "old");
}

}  // namespace
