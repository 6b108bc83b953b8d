// The scene text: writing, reading back, appending, and all-or-nothing
// loading of broken texts.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SceneFixture.h"
#include "platform/core/Exceptions.h"

namespace {
// A record is % followed by X, Y, mass, velocity X, velocity Y and the number of spring entries,
// then a target and a rest length for each entry, with # closing every field. The second record
// here is a vertex at (200, 151.25) of mass 4.5 and velocity (0, -0.75), whose single entry leads
// to vertex 0 with rest length 50. The fractions use a point, so the text reads only under that
// separator.
const char* const WorkedExample = "%200#100#0#0#0#1#1#50#%200#151.25#4.5#0#-0.75#1#0#50#";
}

// The base fixture sets the separator to a point and clears the selection before each test, so a
// test may switch FormatSettings without putting it back.
class Text : public SceneTest {
 protected:
  // Needs an empty scene: Join names the two vertices by the indices 0 and 1. It stores an entry
  // at both ends, which is why both records of WorkedExample count one spring.
  void BuildWorkedExample() {
    Add(200, 100, 0);
    Add(200, 151.25, 4.5, 0, -0.75);
    Join(0, 1, 50);
  }
};

TEST_F(Text, WritesAFixedAndAFreeVertexJoinedByASpringUnderEitherSeparator) {
  BuildWorkedExample();
  EXPECT_EQ(Scene.SaveToText(), WorkedExample);
  // 22 characters for the first record and 31 for the second; nothing separates the records or
  // follows the last #.
  EXPECT_EQ(Scene.SaveToText().size(), 53u);
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(Scene.SaveToText(), "%200#100#0#0#0#1#1#50#%200#151,25#4,5#0#-0,75#1#0#50#");
  EXPECT_TRUE(Canvas().Calls.empty()) << "writing draws nothing";
}

TEST_F(Text, EmptySceneIsTheEmptyText) { EXPECT_EQ(Scene.SaveToText(), ""); }

TEST_F(Text, ReadingBackGivesTheSameTextAndTheSameDoubles) {
  // Values chosen for their written form: 0.00001 becomes 1E-5, 2/3 is cut to 15 significant
  // digits, and the negative zero loses its sign.
  Add(0.00001, 2.0 / 3.0, 0, -0.0, 1e300);
  Add(-1.5, 1234567890123456789.0, 6.283, 1e-300, 0.1);
  Scene.AddSpring(0, 0, 10);  // onto itself
  // Targets alternate between 0 and 1, so vertex 1 holds repeated entries and entries onto itself,
  // and none may be merged or dropped. Rest lengths run from 10 to 21, the last being entry 11.
  for (int I = 0; I < 12; ++I) Scene.AddSpring(1, I % 2, 10 + I);
  const std::string Full = Scene.SaveToText();
  EXPECT_NE(Full.find("%1E-5#0.666666666666667#0#0#1E300#1#0#10#"), std::string::npos) << Full;
  EXPECT_NE(Full.find("#12#0#10#1#11#"), std::string::npos) << Full;

  for (const char Separator : {'.', ','}) {
    FormatSettings.DecimalSeparator = Separator;
    const std::string Written = Scene.SaveToText();
    // The copy gets a surface of its own, so calls recorded there can come only from the copy.
    TRecordingImage Surface(DesignImageWidth, DesignImageHeight);
    TMassSpring Copy(&Surface);
    Copy.LoadFromText(Written, true);
    EXPECT_EQ(Copy.SaveToText(), Written);
    ASSERT_EQ(Copy.Particles().size(), 2u);
    EXPECT_EQ(Copy.Particles()[0].Position.X, 0.00001);
    EXPECT_EQ(Copy.Particles()[1].Springs.size(), 12u);
    EXPECT_EQ(Copy.Particles()[1].Springs[11].RestLength, 21);
    EXPECT_TRUE(Surface.Recorder().Calls.empty()) << "reading draws nothing";
  }
}

TEST_F(Text, AppendingShiftsTheTargetsOfTheNewVertices) {
  Add(1, 1, 1);
  Add(2, 2, 1);
  Add(3, 3, 1);
  Join(0, 2, 30);
  Scene.SetSelected(1);
  Scene.SetDragged(2);
  Scene.LoadFromText(WorkedExample, false);
  ASSERT_EQ(Scene.Particles().size(), 5u);
  // Targets in a text count from the text's own first vertex. Three vertices are already there, so
  // 1 becomes 4 and 0 becomes 3, while the entries of the old vertices stay as they are.
  EXPECT_THAT(Targets(P(3)), testing::ElementsAre(4));
  EXPECT_THAT(Targets(P(4)), testing::ElementsAre(3));
  EXPECT_THAT(Targets(P(0)), testing::ElementsAre(2));
  EXPECT_EQ(Scene.GetSelected(), -1);
  EXPECT_EQ(Scene.GetDragged(), 2) << "appending keeps a drag on an existing vertex";

  // A self entry moves with the offset too.
  Scene.LoadFromText("%5#5#1#0#0#1#0#10#", false);
  // Five vertices precede this one, so its target 0 becomes 5, its own index.
  EXPECT_THAT(Targets(P(5)), testing::ElementsAre(5));
}

TEST_F(Text, ReplacingDropsTheSelectionAndTheDrag) {
  BuildWorkedExample();
  Scene.SetSelected(0);
  Scene.SetDragged(1);
  Scene.LoadFromText("%5#5#1#0#0#0#", true);
  ASSERT_EQ(Scene.Particles().size(), 1u);
  EXPECT_EQ(Scene.GetSelected(), -1);
  // Index 1 would point past the end of the new scene, which has one vertex.
  EXPECT_EQ(Scene.GetDragged(), -1);
}

TEST_F(Text, TheEmptyTextEmptiesOrKeepsTheSceneAndDropsTheSelection) {
  BuildWorkedExample();
  Scene.SetSelected(1);
  // Appending nothing still counts as a load: the vertices stay, but the selection goes.
  Scene.LoadFromText("", false);
  EXPECT_EQ(Scene.Particles().size(), 2u);
  EXPECT_EQ(Scene.GetSelected(), -1);
  Scene.SetSelected(1);
  Scene.LoadFromText("", true);
  EXPECT_TRUE(Scene.Particles().empty());
  EXPECT_EQ(Scene.GetSelected(), -1);
}

TEST_F(Text, NegativeZeroIsWrittenAsZeroAndReadsBackAsZero) {
  Add(-0.0, 5, -0.0);
  EXPECT_EQ(Scene.SaveToText(), "%0#5#0#0#0#0#");
  Scene.LoadFromText("%-0#5#-0#0#0#0#", true);
  EXPECT_EQ(P(0).Position.X, 0);
  // The comparison holds for a zero of either sign; what matters is that the mass is zero, which
  // keeps the vertex from moving in a step.
  EXPECT_EQ(P(0).Mass, 0) << "still a fixed vertex";
}

TEST_F(Text, WholeNumbersReadUnderEitherSeparatorFractionsOnlyUnderTheirOwn) {
  FormatSettings.DecimalSeparator = ',';
  Scene.LoadFromText("%200#100#0#0#0#0#", true);
  EXPECT_EQ(Scene.Particles().size(), 1u);
  // The 151.25 in the second record cannot be read under a comma. The first record is sound, yet
  // the scene must keep the one vertex loaded before.
  EXPECT_THROW(Scene.LoadFromText(WorkedExample, true), EConvertError);
  EXPECT_EQ(Scene.Particles().size(), 1u);
}

TEST_F(Text, ABrokenTextFailsWithRecordAndFieldAndLeavesTheSceneAsItWas) {
  const struct {
    const char* Text;
    bool Replace;
    // Records and spring entries are numbered from 0, characters from 1: in the first case the
    // second record is 1 and its „abc“ begins at character 17. A bad target is quoted as the text
    // has it, without the offset that appending adds.
    const char* Message;  // a part of the message that says where and what
  } Cases[] = {
      {"%1#2#3#4#5#0#%1#abc#1#0#0#0#", true, "Záznam vrcholu 1, pole Y (znak 17): „abc“"},
      {"%1#2#3#4#5#0#%1#1,5#1#0#0#0#", true, "pole Y"},
      {"%1#2#1#0#0#x#", true, "pole počet pružín"},
      {"%1#2#1#0#0#2147483648#", true, "pole počet pružín"},
      {"%1#2#1#0#0#1#0#", true, "pole pokojová dĺžka pružiny 0"},
      {"%1#2#1#0#0#1#0#50", false, "pole pokojová dĺžka pružiny 0"},
      {"%1#2#1#0#", true, "pole rýchlosť Y"},
      {"%1#2#1#0#0#0#%", true, "Záznam vrcholu 1, pole X"},
      {"%1#2#1#0#0#0#trailing", true, "Záznam vrcholu 1"},
      {"%1#2#1#0#0#1#1#50#", true, "Záznam vrcholu 0, pole cieľ pružiny 0: „1“ neoznačuje žiadny vrchol"},
      {"%1#2#1#0#0#1#-1#50#", true, "„-1“ neoznačuje"},
      {"%1#2#1#0#0#1#-4#50#", false, "„-4“ neoznačuje"},
      {"%1#2#1E400#0#0#0#", true, "pole hmotnosť"},
      {"%1#2#1#0#0#4000000#0#5#", true, "pole cieľ pružiny 1"},  // a count the text cannot hold
      {"%1#2#1#0#0#2147483647#0#5#", true,
       "pole počet pružín (znak 12): scéna môže mať najviac 4 000 000 záznamov pružín"},
      {"%1# 2#1#0#0#0#%1#2#1#0#0#0#\r", true, "Záznam vrcholu 2, pole X"},
  };
  // One scene serves all the cases, so damage done by one refused text would also show in those
  // after it.
  BuildWorkedExample();
  Add(5, 5, 3);
  Scene.AddSpring(2, 0, 40);
  Scene.SetSelected(2);
  Scene.SetDragged(1);
  const std::string Before = Scene.SaveToText();
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    try {
      Scene.LoadFromText(Case.Text, Case.Replace);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& Error) {
      EXPECT_NE(Error.Message().find(Case.Message), std::string::npos) << Error.Message();
    }
    EXPECT_EQ(Scene.SaveToText(), Before);
    // The scene text holds neither the selection nor the drag, so comparing texts would miss a
    // change to them.
    EXPECT_EQ(Scene.GetSelected(), 2);
    EXPECT_EQ(Scene.GetDragged(), 1);
  }
}

TEST_F(Text, AHugeCountInAShortTextFailsAtTheEndOfTheText) {
  // Must fail at once, without reserving room for two billion entries.
  EXPECT_THROW(Scene.LoadFromText("%1#2#1#0#0#2147483647#0#5#", true), EConvertError);
  EXPECT_TRUE(Scene.Particles().empty());
}

TEST_F(Text, ANegativeCountReadsNoEntries) {
  Scene.LoadFromText("%1#2#1#0#0#-3#", true);
  ASSERT_EQ(Scene.Particles().size(), 1u);
  EXPECT_TRUE(P(0).Springs.empty());
}

// The steps leave doubles with more digits than the text keeps, so the copy may differ from the
// original in the last bits. The texts still agree, because a decimal of 15 significant digits
// survives the trip through a double.
TEST_F(Text, ALoadedGridWritesBackCharacterForCharacter) {
  // Not a fixed text: a grid after some steps, with long fractions.
  for (int I = 0; I < 6; ++I) Add(50 + I * 37.3, 80 + I * 11.1, 1 + I * 0.7, 0.3 * I, -0.1 * I);
  for (int I = 0; I + 1 < 6; ++I) Join(I, I + 1, 40);
  for (int I = 0; I < 20; ++I) Scene.Step(true, 0.005);
  const std::string Written = Scene.SaveToText();
  TRecordingImage Surface(DesignImageWidth, DesignImageHeight);
  TMassSpring Copy(&Surface);
  Copy.LoadFromText(Written, true);
  EXPECT_EQ(Copy.SaveToText(), Written);
}

// Every shipped sample scene reads under the decimal separator of either
// regional setting.
class SampleScenes : public SceneTest, public ::testing::WithParamInterface<char> {};

TEST_P(SampleScenes, EverySampleLoads) {
  FormatSettings.DecimalSeparator = GetParam();
  // Counted so that a directory without samples fails the test instead of passing with nothing
  // checked.
  int Samples = 0;
  for (const auto& Entry : std::filesystem::directory_iterator(MASSSPRING_SAMPLES_DIR)) {
    if (Entry.path().extension() != ".txt") continue;
    ++Samples;
    SCOPED_TRACE(Entry.path().string());
    std::ifstream File(Entry.path(), std::ios::binary);
    // Line ends after the last record have to go before loading, since anything after the final #
    // is taken as the start of another record and refused. The extra parentheses keep this from
    // being parsed as a function declaration.
    std::string Text((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
    EXPECT_NO_THROW(Scene.LoadFromText(Text, true));
    // Catches an empty sample file, which loads without an error.
    EXPECT_FALSE(Scene.Particles().empty());
  }
  EXPECT_GT(Samples, 0) << "no sample scenes in " << MASSSPRING_SAMPLES_DIR;
}

INSTANTIATE_TEST_SUITE_P(Separators, SampleScenes, ::testing::Values('.', ','),
                         [](const ::testing::TestParamInfo<char>& Info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the separators themselves cannot serve.
                           return std::string(Info.param == '.' ? "point" : "comma");
                         });

TEST_F(Text, ARealThatReadsUnderTheOtherSeparatorSaysSo) {
  const struct {
    char Own;
    const char* Text;
    const char* Hint;  // empty: the message must carry no hint
  } Cases[] = {
      {',', "%1#2#1.5#0#0#0#",
       "s iným desatinným oddeľovačom, s bodkou („.“); tento systém oddeľuje "
       "desatinné miesta čiarkou („,“)."},
      {'.', "%1#2#1,5#0#0#0#",
       "s iným desatinným oddeľovačom, s čiarkou („,“); tento systém oddeľuje "
       "desatinné miesta bodkou („.“)."},
      {'.', "%1#2#1,5,5#0#0#0#", ""},
      {'.', "%1#2#ťažká#0#0#0#", ""},
      {',', "%1#2#1#0#0#1.5#", ""},  // an integer field is never a real
  };
  Add(5, 5, 1);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    FormatSettings.DecimalSeparator = Case.Own;
    try {
      Scene.LoadFromText(Case.Text, true);
      ADD_FAILURE() << "loaded";
    } catch (const EConvertError& Error) {
      const std::string Message = Error.Message();
      // An empty hint means the text is wrong under both separators, as 1,5,5 is, or the field is
      // an integer. The word searched for then occurs in both hints, so neither can slip through.
      if (*Case.Hint)
        EXPECT_NE(Message.find(Case.Hint), std::string::npos) << Message;
      else
        EXPECT_EQ(Message.find("oddeľovačom"), std::string::npos) << Message;
    }
    EXPECT_EQ(Scene.Particles().size(), 1u) << "refused as a whole";
  }
}
