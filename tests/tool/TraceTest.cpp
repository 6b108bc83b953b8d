// The trace command: its CSV rows against the scene texts that step writes
// after as many steps, its number format, and where it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "CaseName.h"
#include "ToolRun.h"
#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "scene/UnitMassSpring.h"
#include "tool/Trace.h"

namespace {

// Checks the trace command by running step as the reference: for each traced step count the scene
// is stepped afresh from its start, and the CSV row must hold the same values as the vertex
// record. Split() cuts both the CSV and the scene text, VertexFields() picks the five compared
// fields, and Number() turns a CSV field back into a double. The later tests use fixed expected
// texts for the number format and the time column, and cover the output file on success and on
// failure.
std::vector<std::string> Split(const std::string& Text, char Separator) {
  std::vector<std::string> Parts;
  std::size_t Start = 0;
  // The loop's own step searches from the Start that the body has just moved, so neighbouring
  // separators give an empty part between them.
  for (std::size_t At = Text.find(Separator); At != std::string::npos; At = Text.find(Separator, Start)) {
    Parts.push_back(Text.substr(Start, At - Start));
    Start = At + 1;
  }
  // The rest is added even when empty: "a\n" gives "a" and "", which the caller uses to see that
  // the last row is ended.
  Parts.push_back(Text.substr(Start));
  return Parts;
}

// The double a CSV field reads as, exactly; a field that is not all of one
// number fails the test.
double Number(const std::string& Field) {
  double Value = 0;
  // from_chars ignores the locale and accepts only a point, so a comma written by mistake ends the
  // number early and fails the check on End.
  const auto [End, Error] = std::from_chars(Field.data(), Field.data() + Field.size(), Value);
  EXPECT_TRUE(Error == std::errc() && End == Field.data() + Field.size()) << "not a number: " << Field;
  return Value;
}

// The fields X, Y, Mass, VX, VY of each vertex record of a scene text.
std::vector<std::vector<std::string>> VertexFields(const std::string& SceneText) {
  std::vector<std::vector<std::string>> Vertices;
  // The text is cut at its closing CR LF, or kept whole if it has none. It begins with '%', so the
  // first part is empty and gets skipped.
  for (const std::string& Record : Split(SceneText.substr(0, SceneText.find('\r')), '%')) {
    if (Record.empty()) continue;
    const std::vector<std::string> Fields = Split(Record, '#');
    // Takes it for granted that the record has at least five fields. The spring count and the
    // springs after them are dropped, as trace has no columns for them.
    Vertices.emplace_back(Fields.begin(), Fields.begin() + 5);
  }
  return Vertices;
}

// Vertex 0 is fixed and vertex 1, with mass 2, hangs 80 below it on a spring of rest length 50, so
// it moves from the first step on.
const std::string Pair = "%100#100#0#0#0#1#1#50#%100#180#2#0#0#1#0#50#";
// A spring stretched to ten times its rest length: it tears at the first
// step with tearing on, and swings the free vertex back without.
const std::string Stretched = "%100#100#0#0#0#1#1#10#%100#200#1#0#0.5#1#0#10#";

struct TTraceCase {
  std::string Name;
  std::string Scene;  // a scene text, or a sample file's name
  int Steps;
  int Every;
  bool Tearing;
  std::vector<int> Vertices;  // empty: every vertex
  // Used to read the scene and to write step's text; the CSV has a decimal point in either case.
  char Separator;
};

class TraceAgainstStep : public TToolTest, public testing::WithParamInterface<TTraceCase> {};

TEST_P(TraceAgainstStep, EachRowHoldsTheDoublesOfTheSceneThatStepWritesAfterAsManySteps) {
  const TTraceCase& Case = GetParam();
  // Sample names end in .txt and scene texts in '#'. For pendulum.txt the suffix is found at 8,
  // which is 12 - 4; in a scene text it is not found.
  const std::string Scene = Case.Scene.rfind(".txt") == Case.Scene.size() - 4
                                ? std::string(MASSSPRING_SAMPLES_DIR) + "/" + Case.Scene
                                : File("scene.txt", Case.Scene);
  const std::string Tearing = Case.Tearing ? "on" : "off";
  const std::string Separator(1, Case.Separator);
  std::vector<std::string> Arguments = {"trace",
                                        Scene,
                                        "--steps",
                                        std::to_string(Case.Steps),
                                        "--every",
                                        std::to_string(Case.Every),
                                        "--tearing",
                                        Tearing,
                                        "--decimal-separator",
                                        Separator};
  // The option is repeated once per entry, with order and duplicates kept: {1, 1, 0} must give
  // three rows per traced step, in that order.
  for (const int Vertex : Case.Vertices) {
    Arguments.push_back("--vertex");
    Arguments.push_back(std::to_string(Vertex));
  }
  const TRun Trace = Run(Arguments);
  ASSERT_EQ(Trace.Status, 0) << Trace.Err;
  EXPECT_EQ(Trace.Err, "");
  ASSERT_EQ(Trace.Out.rfind("step,time,vertex,mass,x,y,vx,vy\n", 0), 0u);
  std::vector<std::string> Lines = Split(Trace.Out, '\n');
  ASSERT_EQ(Lines.back(), "") << "every row ends with a line end";
  Lines.pop_back();

  std::size_t Line = 1;
  // Every must be at least 1 or the loop would not end. With 20 steps and every 3rd the rows are
  // for 0, 3, up to 18; step 20 gets none.
  for (int Step = 0; Step <= Case.Steps; Step += Case.Every) {
    SCOPED_TRACE("step " + std::to_string(Step));
    // Each count starts again from the file, while trace gets there in one run, so any state that
    // trace lost or changed between rows would show as a difference.
    const TRun Stepped = Run({"step", Scene, "--steps", std::to_string(Step), "--tearing", Tearing,
                              "--decimal-separator", Separator});
    ASSERT_EQ(Stepped.Status, 0) << Stepped.Err;
    const std::vector<std::vector<std::string>> Fields = VertexFields(Stepped.Out);
    std::vector<int> Listed = Case.Vertices;
    if (Listed.empty())
      for (int Vertex = 0; Vertex < int(Fields.size()); ++Vertex) Listed.push_back(Vertex);
    for (const int Vertex : Listed) {
      ASSERT_LT(Line, Lines.size()) << "rows missing";
      // The split is at ',' even where the scene uses a decimal comma; a number written with one
      // would give more than eight parts.
      const std::vector<std::string> Row = Split(Lines[Line++], ',');
      ASSERT_EQ(Row.size(), 8u) << Lines[Line - 1];
      EXPECT_EQ(Row[0], std::to_string(Step));
      // Exact equality is meant: dividing two whole doubles rounds once, so 35 / 200 is the double
      // nearest to 0.175.
      EXPECT_EQ(Number(Row[1]), double(Step) / 200);
      EXPECT_EQ(Row[2], std::to_string(Vertex));
      // mass, x, y, vx, vy against the record's X, Y, Mass, VX, VY
      ASSERT_LT(std::size_t(Vertex), Fields.size());
      const std::vector<std::string>& Record = Fields[std::size_t(Vertex)];
      // The CSV puts mass first, the record X and Y. Column 3 is compared with field 2, columns 4
      // and 5 with fields 0 and 1, and the velocities stay in place.
      const int FieldOf[] = {2, 0, 1, 3, 4};
      for (int Column = 0; Column < 5; ++Column)
        EXPECT_EQ(FloatToStr(Number(Row[std::size_t(3 + Column)]), Case.Separator),
                  Record[std::size_t(FieldOf[Column])])
            << "column " << Column + 3 << " of vertex " << Vertex;
    }
  }
  // The loop notices missing rows, and this notices surplus ones, such as a row for a last step
  // that is no multiple of Every.
  EXPECT_EQ(Line, Lines.size()) << "rows only for step 0 and every " << Case.Every << " steps";
}

// These entries copy Pair and Stretched, which must stay defined above: constants in one source
// file are initialized in the order they are written.
const TTraceCase TraceCases[] = {
    {"pair_every_step", Pair, 6, 1, true, {}, '.'},
    {"pendulum_every_3rd_of_20_two_vertices", "pendulum.txt", 20, 3, true, {8, 2}, '.'},
    {"pendulum_every_7th_of_20_comma", "pendulum.txt", 20, 7, true, {}, ','},
    {"every_beyond_the_steps_gives_step_0_only", Pair, 5, 9, true, {}, '.'},
    {"no_steps", Pair, 0, 1, false, {1, 1, 0}, '.'},
    {"stretched_spring_tears", Stretched, 8, 2, true, {1}, '.'},
    {"stretched_spring_without_tearing", Stretched, 8, 2, false, {1}, '.'},
    {"tearing_cloth_every_40th", "tearing.txt", 120, 40, true, {}, '.'},
    {"tearing_cloth_every_40th_without_tearing", "tearing.txt", 120, 40, false, {0, 64, 127}, ','},
};
INSTANTIATE_TEST_SUITE_P(Cases, TraceAgainstStep, testing::ValuesIn(TraceCases), TCaseName());

class TraceTest : public TToolTest {};

TEST_F(TraceTest, NumbersAreShortestRoundTripWithAPointWhateverTheSeparator) {
  // Read under ',' as a user's file is; written with '.'.
  const std::string Scene =
      File("numbers.txt", "%0,1#-0,75#2,5#1E-300#0,333333333333333#0#%1E20#-0#0#123456,789#7#0#");
  // No step runs, so the doubles are those just read. In the expected rows 1E-300 becomes 1e-300,
  // the minus of -0 is kept, and the mass 2,5 moves ahead of X and Y as 2.5.
  const TRun Result = Run({"trace", Scene, "--steps", "0", "--decimal-separator", ","});
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out,
            "step,time,vertex,mass,x,y,vx,vy\n"
            "0,0,0,2.5,0.1,-0.75,1e-300,0.333333333333333\n"
            "0,0,1,0,1e+20,-0,123456.789,7\n");
}

TEST_F(TraceTest, TimeIsTheNearestDoubleToTheStepsTimesFiveMillisecondsInItsShortestForm) {
  // A fixed vertex: only the time changes. 35 steps are 0.175 s (a product
  // of doubles, 35 x 0.005, would give 0.17500000000000002).
  const std::string Scene = File("fixed.txt", "%5#5#0#0#0#0#");
  // The next row after 35 would be 70, beyond the 36 steps, so two rows are expected.
  const TRun Result = Run({"trace", Scene, "--steps", "36", "--every", "35"});
  EXPECT_EQ(Result.Out,
            "step,time,vertex,mass,x,y,vx,vy\n"
            "0,0,0,0,5,5,0,0\n"
            "35,0.175,0,0,5,5,0,0\n");
  const TRun Next = Run({"trace", Scene, "--steps", "36", "--every", "36"});
  EXPECT_NE(Next.Out.find("\n36,0.18,0,"), std::string::npos) << Next.Out;
}

TEST_F(TraceTest, OutWritesTheFileAndNothingToStandardOutput) {
  const std::string Scene = File("pair.txt", Pair);
  const TRun ToOutput = Run({"trace", Scene, "--steps", "4", "--every", "2"});
  const TRun ToFile = Run({"trace", Scene, "--steps", "4", "--every", "2", "--out", Path("trace.csv")});
  ASSERT_EQ(ToFile.Status, 0) << ToFile.Err;
  EXPECT_EQ(ToFile.Out, "");
  // The file must match byte for byte what the same run prints without --out.
  EXPECT_EQ(Read("trace.csv"), ToOutput.Out);
  // One header line and two vertices at three steps make 7 lines.
  EXPECT_EQ(std::count(ToOutput.Out.begin(), ToOutput.Out.end(), '\n'), 1 + 3 * 2) << "steps 0, 2 and 4";
}

// The zero-length spring fails at step 1, when step 0 already has its values. A file opened or
// emptied before the whole run has succeeded would therefore be left behind or lose its old
// content.
TEST_F(TraceTest, AFailureLeavesNoFileAndAnOldFileAsItWas) {
  // A spring of rest length 0 fails the first step with tearing on.
  const std::string Zero = File("zero.txt", "%100#100#0#0#0#1#1#0#%160#100#0#0#0#1#0#0#");
  const std::string Pairs = File("pair.txt", Pair);
  struct {
    std::vector<std::string> Arguments;
    const char* Says;
  } Cases[] = {
      {{"trace", Zero, "--out", Path("new.csv")}, "krok 1"},
      {{"trace", Zero, "--out", Path("old.csv")}, "krok 1"},
      {{"trace", Pairs, "--vertex", "5", "--out", Path("old.csv")}, "--vertex"},
      {{"trace", Pairs, "--vertex", "5", "--out", Path("new.csv")}, "--vertex"},
  };
  // Path() only builds names, so this is where old.csv comes into being; it has to happen before
  // the loop. Nothing creates new.csv.
  File("old.csv", "old\n");
  for (const auto& Case : Cases) {
    // The last argument is the output path, which tells the cases for the new file from those for
    // the old one.
    SCOPED_TRACE(Case.Arguments.back());
    const TRun Result = Run(Case.Arguments);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Result.Err.find(Case.Says), std::string::npos) << Result.Err;
  }
  // Both files are looked at after all four failures, so one case that writes is enough to fail
  // the test.
  EXPECT_EQ(Read("new.csv"), "<missing>");
  EXPECT_EQ(Read("old.csv"), "old\n");
}

// The fields of each line of a CSV of the style that has Separator between
// fields, numbers read as doubles (a decimal comma taken as a point).
std::vector<std::vector<double>> CsvNumbers(const std::string& Csv, char Separator, std::string& Header) {
  std::vector<std::string> Lines = Split(Csv, '\n');
  EXPECT_EQ(Lines.back(), "");
  Lines.pop_back();
  Header = Lines.front();
  std::vector<std::vector<double>> Rows;
  for (std::size_t Line = 1; Line < Lines.size(); ++Line) {
    Rows.emplace_back();
    for (std::string Field : Split(Lines[Line], Separator)) {
      if (Separator == ';') std::replace(Field.begin(), Field.end(), ',', '.');
      Rows.back().push_back(Number(Field));
    }
  }
  return Rows;
}

// The two styles, a point and commas or a comma and semicolons, hold the
// same numbers under the same header names; the user's decimal separator of
// the scene changes neither.
TEST_F(TraceTest, BothCsvStylesReadBackToTheSameNumbers) {
  const std::string Scene = std::string(MASSSPRING_SAMPLES_DIR) + "/tearing.txt";
  const TRun Point = Run({"trace", Scene, "--steps", "60", "--every", "20", "--decimal-separator", ","});
  const TRun Comma = Run({"trace", Scene, "--steps=60", "--every", "20", "--csv-style", "comma"});
  ASSERT_EQ(Point.Status, 0) << Point.Err;
  ASSERT_EQ(Comma.Status, 0) << Comma.Err;
  EXPECT_EQ(Point.Out, Run({"trace", Scene, "--steps", "60", "--every", "20", "--csv-style", "point"}).Out);
  std::string PointHeader, CommaHeader;
  const auto PointRows = CsvNumbers(Point.Out, ',', PointHeader);
  const auto CommaRows = CsvNumbers(Comma.Out, ';', CommaHeader);
  EXPECT_EQ(PointHeader, "step,time,vertex,mass,x,y,vx,vy");
  EXPECT_EQ(CommaHeader, "step;time;vertex;mass;x;y;vx;vy");
  EXPECT_EQ(PointRows, CommaRows);
  ASSERT_EQ(PointRows.size(), 4 * 128u) << "steps 0, 20, 40, 60 of the sample's 128 vertices";
  EXPECT_EQ(Comma.Out.find('.'), std::string::npos) << "no decimal point in the comma style";
  EXPECT_NE(Comma.Out.find("\n20;0,1;"), std::string::npos);
  EXPECT_EQ(Run({"trace", Scene, "--csv-style", "semicolon"}).Status, 1);
}

// The rows reach the output while the run goes on, a piece at a time, and no
// piece holds more than a few hundred kilobytes: a trace of any length needs
// the memory of its scene only.
TEST_F(TraceTest, RowsReachTheOutputInBoundedPiecesWhileTheStepsGoOn) {
  struct TSteps : TProgress {
    void Report(std::int64_t Done, std::int64_t) override { Last = Done; }
    std::int64_t Last = 0;
  } Steps;
  TNullImage Image(679, 530);
  TMassSpring Scene(&Image);
  Scene.LoadFromText(Pair, true);
  TTraceSettings Settings;
  Settings.Steps = 40000;  // some 2.5 MB of rows
  const std::int64_t Least = LeastTraceBytes(Scene, Settings);
  std::vector<std::int64_t> StepOfPiece;
  std::size_t Largest = 0, Bytes = 0;
  TraceScene(
      Scene, Settings,
      [&](std::string_view Rows) {
        StepOfPiece.push_back(Steps.Last);
        Largest = std::max(Largest, Rows.size());
        Bytes += Rows.size();
      },
      &Steps);
  ASSERT_GE(StepOfPiece.size(), 5u) << Bytes << " bytes in " << StepOfPiece.size() << " pieces";
  EXPECT_LT(StepOfPiece.front(), Settings.Steps / 4) << "the first rows went out early";
  EXPECT_LE(Largest, std::size_t(300) << 10);
  EXPECT_TRUE(std::is_sorted(StepOfPiece.begin(), StepOfPiece.end()));
  EXPECT_LE(Least, std::int64_t(Bytes)) << "the least size is never more than the trace";
}

// A trace that cannot fit where it goes is refused before the first step,
// saying how large it would be; no file is left.
TEST_F(TraceTest, ATraceLargerThanTheFreeSpaceIsRefusedAtOnce) {
  // 400 vertices for 2^31 steps: more than 10^13 bytes, beyond any disk.
  // Their springs of rest length 0 fail the first step, so that a trace
  // that were not refused would stop there rather than fill the disk.
  std::string Pairs;
  for (int Index = 0; Index < 200; ++Index)
    for (int End = 0; End < 2; ++End)
      Pairs += "%" + std::to_string(10 + Index) + "#" + std::to_string(100 + 60 * End) + "#0#0#0#1#" +
               std::to_string(2 * Index + 1 - End) + "#0#";
  const std::string Scene = File("pairs.txt", Pairs);
  const TRun Result = Run({"trace", Scene, "--steps", "2147483647", "--out", Path("huge.csv")});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_NE(Result.Err.find("Stopa sa nezmestí do súboru"), std::string::npos) << Result.Err;
  EXPECT_NE(Result.Err.find("--steps"), std::string::npos) << Result.Err;
  EXPECT_EQ(Read("huge.csv"), "<missing>");
  const TRun Short = Run({"trace", Scene, "--steps", "1", "--out", Path("short.csv")});
  EXPECT_NE(Short.Err.find("krok 1"), std::string::npos) << "the scene fails its first step: " << Short.Err;
}

}  // namespace
