// The headless tool, run with its arguments as a user gives them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "ToolRun.h"
#include "massspring/Version.h"
#include "scene/MotionOverlay.h"

namespace {

// Drives the headless tool through its argument list and checks the exit status, both output texts
// and the pixels of the pictures it writes. A test puts a scene text into the fixture's temporary
// folder with File, passes that path to Run, and compares what comes back in Out and Err or in the
// written file. A scene is one text record per vertex: X, Y, mass, the two speeds, the number of
// springs, then the target vertex and rest length of each spring. A spring stands in the records
// of both its ends, and the fixed vertices here have mass 0. Expected values are exact strings and
// colours, so a change in number format, message wording or drawing shows up here.
const std::string WorkedExample = "%200#100#0#0#0#1#1#50#%200#151.25#4.5#0#-0.75#1#0#50#";

class SimToolTest : public TToolTest {
 protected:
  // The picture render writes of Scene at 300 x 250 with the options More.
  QImage Render(const std::string& Scene, const std::string& Name, const std::vector<std::string>& More) {
    // The options of More come after the fixed ones, so a test can add --zoom or --velocities but
    // gets the same surface size each time.
    std::vector<std::string> Arguments{"render", Scene, "--out", Path(Name), "--size", "300x250"};
    Arguments.insert(Arguments.end(), More.begin(), More.end());
    const TRun Result = Run(Arguments);
    // An EXPECT because ASSERT macros need a void function. It is also what reports a failed run:
    // loading a file that was not written just gives a null QImage, and two null images compare
    // equal.
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    return QImage(QString::fromStdString(Path(Name)));
  }
};

}  // namespace

// Going through zero steps isolates reading and writing. The breaks fall inside the numbers 50 and
// 151.25, so both must be joined again before they are parsed, and the text comes back as one line
// closed by CR LF.
TEST_F(SimToolTest, StepZeroTimesWritesTheLoadedSceneAsTheSaveCommandDoes) {
  // Line breaks anywhere are dropped, a Ctrl+Z ends the text.
  const std::string Broken = "%200#100#0#0#0#1#1#5\r\n0#%200#151.2\n5#4.5#0#-0.75#1#0#50#\r\n\x1A%garbage";
  const TRun Result = Run({"step", File("scene.txt", Broken), "--steps", "0", "--decimal-separator", "."});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, WorkedExample + "\r\n");
  EXPECT_EQ(Result.Err, "");
}

// The message depends on how far reading got. If record 0 already fails, the file is called no
// scene; if a whole record was read first, as in the second case, that part is left out.
// Characters count from 1: in the second text the first record fills 1 to 13, the next % is 14, so
// „1,5“ starts at 15.
TEST_F(SimToolTest, AFileThatIsNoSceneOrHasTheOtherSeparatorSaysSoAndWhatReadsIt) {
  const struct {
    const char* Content;
    const char* Separator;
    std::string Err;  // after "massspring-sim: FILE: "
  } Cases[] = {
      {"\x89PNG\r\n\x1A\n", ".",
       "nie je súbor scény. Záznam vrcholu 0, pole X (znak 2): text sa skončil uprostred záznamu "
       "(chýba „#“)."},
      {"%1#2#3#0#0#0#%1,5#2#3#0#0#0#", ".",
       "Záznam vrcholu 1, pole X (znak 15): „1,5“ nie je platné reálne číslo. Súbor bol asi uložený "
       "s iným desatinným oddeľovačom, s čiarkou („,“); tento systém oddeľuje desatinné miesta "
       "bodkou („.“). Prečíta ho voľba „--decimal-separator ,“."},
      {"%1.5#2#3#0#0#0#", ",",
       "nie je súbor scény. Záznam vrcholu 0, pole X (znak 2): „1.5“ nie je platné reálne číslo. "
       "Súbor bol asi uložený s iným desatinným oddeľovačom, s bodkou („.“); tento systém oddeľuje "
       "desatinné miesta čiarkou („,“). Prečíta ho voľba „--decimal-separator .“."},
  };
  for (const auto& Case : Cases) {
    // One name can serve all cases because each content is written just before its own run, and
    // opening the file for writing drops the previous bytes.
    const std::string Scene = File("given.txt", Case.Content);
    const TRun Result = Run({"step", Scene, "--decimal-separator", Case.Separator});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, "massspring-sim: " + Scene + ": " + Case.Err + "\n");
  }
}

TEST_F(SimToolTest, StepRunsTheSimulationWithTheGivenSettings) {
  // Vertex 0 is fixed at (100, 100). Vertex 1 has mass 2, hangs 80 below it on a spring of rest
  // length 50 and starts without speed.
  const std::string Scene = File("pair.txt", "%100#100#0#0#0#1#1#50#%100#180#2#0#0#1#0#50#\r\n");
  const TRun One = Run({"step", Scene, "--decimal-separator", "."});
  ASSERT_EQ(One.Status, 0) << One.Err;
  // The new place is the old one plus the new speed: 180 - 2.111655 = 177.888345. The negative
  // speed points up, towards the fixed vertex, since Y grows downwards.
  EXPECT_NE(One.Out.find("%100#177.888345#2#0#-2.111655"), std::string::npos) << One.Out;

  // The stretched spring would pull vertex 1 up as in the run above. Held as dragged, it keeps its
  // place and also gathers no speed over five steps.
  const TRun Dragged = Run({"step", Scene, "--steps", "5", "--dragged", "1", "--decimal-separator", "."});
  EXPECT_EQ(Dragged.Out, "%100#100#0#0#0#1#1#50#%100#180#2#0#0#1#0#50#\r\n") << "the dragged vertex stays";

  // The option governs reading and writing alike. The input has whole numbers, so the same file
  // can be read under either separator and the difference shows in the output.
  const TRun Comma = Run({"step", Scene, "--decimal-separator", ","});
  EXPECT_NE(Comma.Out.find("%100#177,888345#2#0#-2,111655"), std::string::npos) << Comma.Out;

  // A smaller surface moves the ground: a vertex below it is thrown up.
  const std::string Low = File("low.txt", "%200#450#1#0#0#0#");
  // The render test has the ground at 220 on a surface 250 high, 30 above the lower edge; at
  // height 400 that gives 370. The vertex starts 80 below this and ends 80 above it, at 290.
  EXPECT_EQ(Run({"step", Low, "--size", "800x400", "--decimal-separator", "."}).Out, "%200#290#1#0#0#0#\r\n");

  // Tearing: two fixed vertices at ratio 6.
  const std::string Far = File("far.txt", "%100#100#0#0#0#1#1#50#%400#100#0#0#0#1#0#50#");
  // The vertices are 300 apart on a rest length of 50. Both are fixed, so nothing but the spring
  // can change between this run and the next.
  EXPECT_EQ(Run({"step", Far, "--tearing", "off"}).Out, "%100#100#0#0#0#1#1#50#%400#100#0#0#0#1#0#50#\r\n");
  // A torn spring goes from both records: each spring count drops from 1 to 0 and the target and
  // rest length after it disappear.
  EXPECT_EQ(Run({"step", Far, "--tearing", "on"}).Out, "%100#100#0#0#0#0#%400#100#0#0#0#0#\r\n");

  // --draw paints every step on an image and changes nothing in the result.
  const TRun Drawn = Run({"step", Scene, "--steps", "3", "--draw", "--decimal-separator", "."});
  // Compares two whole output texts, so a drawing step that altered a place, a speed or a spring
  // would be seen even in the last printed digit.
  EXPECT_EQ(Drawn.Out, Run({"step", Scene, "--steps", "3", "--decimal-separator", "."}).Out);
}

TEST_F(SimToolTest, RenderWritesThePictureOfTheScene) {
  const std::string Scene = File("pair.txt", "%100#100#0#0#0#1#1#50#%100#180#2#0#0#1#0#50#");
  const std::string Out = Path("pair.png");
  const TRun Result = Run({"render", Scene, "--out", Out, "--selected", "1", "--size", "300x250"});
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, "");
  QImage Picture(QString::fromStdString(Out));
  // Stops here if there is no picture, because the pixel reads below need valid coordinates.
  ASSERT_FALSE(Picture.isNull());
  EXPECT_EQ(Picture.size(), QSize(300, 250));
  EXPECT_EQ(Picture.pixelColor(100, 100), QColor(0, 255, 0)) << "fixed vertex: lime disk";
  EXPECT_EQ(Picture.pixelColor(100, 180), QColor(0, 0, 0)) << "movable vertex: black disk";
  // Seven pixels from the centre is outside the black disk, whose radius is about 5 by the doubled
  // picture in the next test, so this point can show the ring by itself.
  EXPECT_EQ(Picture.pixelColor(100 - 7, 180), QColor(0, 0, 255)) << "selection ring";
  EXPECT_EQ(Picture.pixelColor(150, 240), QColor(192, 192, 192)) << "ground band";
  EXPECT_EQ(Picture.pixelColor(150, 223), QColor(0, 0, 0)) << "ground line at 220 + 3";
  EXPECT_EQ(Picture.pixelColor(250, 50), QColor(255, 255, 255));
  // The spring is stretched to 80 of 50: between green and red.
  const QColor Spring = Picture.pixelColor(100, 140);
  // The point is halfway along the spring, at (100 + 180) / 2 = 140. The ratio 80 / 50 = 1.6 is
  // 0.6 above rest, and 0.6 x 255 = 153 is the red part while green stays full.
  EXPECT_EQ(Spring, QColor(153, 255, 0));
}

TEST_F(SimToolTest, RenderAndAnimateAtAScaleDrawTheSceneLargerAndSharpAndAtOneAsWithout) {
  const std::string Scene = File("pair.txt", "%100#100#0#0#0#1#1#50#%100#180#2#0#0#1#0#50#");
  // Compares the decoded images pixel by pixel, so a zoom of 1 must not shift or blur anything.
  EXPECT_TRUE(Render(Scene, "one.png", {"--zoom", "1"}) == Render(Scene, "plain.png", {}));
  const QImage Twice = Render(Scene, "twice.png", {"--zoom", "2"});
  // --size stays in scene units and the zoom multiplies it: 2 x 300 by 2 x 250. Scene coordinates
  // below are doubled in the same way.
  ASSERT_EQ(Twice.size(), QSize(600, 500));
  EXPECT_EQ(Twice.pixelColor(200, 200), QColor(0, 255, 0)) << "fixed vertex at twice its place";
  EXPECT_EQ(Twice.pixelColor(200 - 9, 200), QColor(0, 255, 0)) << "a disk twice as large";
  // With 9 pixels still inside the disk and 11 already background, the radius is about 10, against
  // 5 without zoom.
  EXPECT_EQ(Twice.pixelColor(200 - 11, 200), QColor(255, 255, 255));
  EXPECT_EQ(Twice.pixelColor(200, 360), QColor(0, 0, 0)) << "movable vertex";
  // The line at 223 covers rows 446 and 447 at twice the size. This reads the second of them, and
  // the next check finds the ground band from 448 on.
  EXPECT_EQ(Twice.pixelColor(300, 2 * 223 + 1), QColor(0, 0, 0)) << "ground line two pixels thick";
  EXPECT_EQ(Twice.pixelColor(300, 2 * 223 + 2), QColor(192, 192, 192));
  // The spring runs down X = 200, and its middle is at 2 x 140 = 280. Two pixels to the side must
  // still have the full spring colour, which a line left at its unzoomed width would not reach.
  EXPECT_EQ(Twice.pixelColor(200 + 2, 280), QColor(153, 255, 0)) << "the spring six pixels wide";

  const TRun Animated =
      Run({"animate", Scene, "--out", Path("a.webp"), "--steps", "2", "--size", "300x250", "--zoom", "1.5"});
  ASSERT_EQ(Animated.Status, 0) << Animated.Err;
  // QImage loads the first frame of an animation, which is enough for the size: 1.5 x 300 = 450
  // and 1.5 x 250 = 375.
  EXPECT_EQ(QImage(QString::fromStdString(Path("a.webp"))).size(), QSize(450, 375));
}

TEST_F(SimToolTest, PathsAndArrowsAreDrawnOnlyWhenAskedFor) {
  // Vertex 1 swings from the fixed vertex 0.
  const std::string Scene = File("swing.txt", "%100#100#0#0#0#1#1#50#%160#100#2#0#0#1#0#50#");
  // Looks for one pixel of exactly this colour. Blended edge pixels do not count, so the shape
  // must have at least one pixel of full colour. The TColor is split into its channels because
  // QColor takes red, green and blue separately.
  const auto Has = [](const QImage& Picture, TColor Color) {
    const QColor Wanted(GetRValue(Color), GetGValue(Color), GetBValue(Color));
    for (int Y = 0; Y < Picture.height(); ++Y)
      for (int X = 0; X < Picture.width(); ++X)
        if (Picture.pixelColor(X, Y) == Wanted) return true;
    return false;
  };
  // At rest: no arrow even when asked.
  EXPECT_TRUE(Render(Scene, "still.png", {"--velocities", "on"}) == Render(Scene, "plain.png", {}));
  // The same scene with a horizontal speed of 0.5 on vertex 1, so that an arrow has something to
  // show.
  const std::string Moving = File("moving.txt", "%100#100#0#0#0#1#1#50#%160#100#2#0.5#0#1#0#50#");
  EXPECT_TRUE(Render(Moving, "off.png", {"--velocities", "off"}) == Render(Moving, "default.png", {}));
  EXPECT_TRUE(Has(Render(Moving, "arrow.png", {"--velocities", "on"}), TMotionOverlay::ArrowColor));
  // Gives the check before it its meaning: the arrow colour occurs nowhere else in this picture,
  // so finding it proves an arrow.
  EXPECT_FALSE(Has(Render(Moving, "default.png", {}), TMotionOverlay::ArrowColor));

  // Scene starts at rest, and the 40 steps let vertex 1 gather speed and leave a path. The result
  // is the file's bytes, so equal options must give byte-equal files.
  const auto Animate = [&](const std::string& Name, std::vector<std::string> More) {
    std::vector<std::string> Arguments{"animate", Scene, "--out", Path(Name), "--steps", "40", "--every", "40",
                                       "--size", "300x250"};
    Arguments.insert(Arguments.end(), More.begin(), More.end());
    const TRun Result = Run(Arguments);
    // Needed beside the comparisons: Read gives the same "<missing>" text for each file that was
    // not written, and two of those would pass as equal.
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    return Read(Name);
  };
  EXPECT_EQ(Animate("off.webp", {"--paths", "off", "--velocities", "off"}), Animate("plain.webp", {}));
  EXPECT_NE(Animate("paths.webp", {"--paths", "on"}), Animate("plain.webp", {}));
  EXPECT_NE(Animate("arrows.webp", {"--velocities", "on"}), Animate("plain.webp", {}));
}

TEST_F(SimToolTest, EveryFailureIsOneLineOnStandardErrorAndNothingOnStandardOutput) {
  const std::string Good = File("good.txt", WorkedExample);
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Says;  // a part of the message
  };
  // All files of this list are written while it is built, before the first run, so scenes that
  // differ need different names; zero.txt appears twice with the same bytes. The bare names x.png
  // and x.webp lie outside the fixture's folder, so those cases rely on being refused before
  // anything is written.
  std::vector<TCase> Cases = {
      {{"step", Path("missing.txt")}, "missing.txt"},
      {{"step", File("field.txt", "%200#1x0#0#0#0#0#")}, "pole Y"},
      {{"step", File("target.txt", "%200#100#0#0#0#1#7#50#")}, "pole cieľ pružiny 0"},
      {{"step", File("zero.txt", "%100#100#0#0#0#1#1#0#%160#100#0#0#0#1#0#0#")}, "krok 1"},
      {{"step", Good, "--steps", "-1"}, "--steps: -1 je menej ako 0"},
      // A whole number too large for the program is not called something else.
      {{"step", Good, "--steps", "99999999999"},
       "--steps: 99999999999 je príliš veľké číslo, najviac sa dá 2147483647"},
      {{"step", Good, "--steps", "-99999999999"}, "--steps: -99999999999 je menej ako 0"},
      {{"step", Good, "--steps", "1.5"}, "--steps: „1.5“ nie je celé číslo"},
      {{"render", Good, "--out", "x.png", "--selected", "3000000000"},
       "--selected: 3000000000 je príliš veľké"},
      {{"step", Good, "--size", "12"}, "--size"},
      {{"render", Good, "--out", "x.png", "--zoom", "9"}, "--zoom: zväčšenie môže byť od 0.25 do 8, nie „9“"},
      {{"render", Good, "--out", "x.png", "--zoom", "big"}, "--zoom: „big“ nie je reálne číslo"},
      {{"render", Good, "--out", "x.png", "--size", "8000x8000", "--zoom", "2"}, "--zoom: obrázok 8000x8000"},
      {{"animate", Good, "--out", "x.webp", "--zoom", "0.1"}, "--zoom"},
      {{"step", Good, "--dt", "fast"}, "--dt"},
      {{"step", Good, "--tearing", "yes"}, "--tearing"},
      {{"step", Good, "--dragged", "2"}, "--dragged: scéna nemá vrchol 2 (má 2 vrcholy)"},
      {{"step", Good, "--decimal-separator", ";"}, "--decimal-separator"},
      {{"step", Good, "--out", "x.png"}, "--out"},
      {{"step"}, "súbor"},
      {{"render", Good}, "--out"},
      {{"render", Good, "--out", Path("no/such/folder/x.png")}, "x.png"},
      {{"jump", Good}, "jump"},
      {{}, "príkaz"},
      {{"trace", Good, "--vertex", "2"}, "--vertex: scéna nemá vrchol 2 (má 2 vrcholy)"},
      {{"trace", Good, "--vertex", "0", "--vertex", "-1"}, "--vertex: -1 je menej ako 0"},
      {{"trace", Good, "--vertex", "one"}, "--vertex"},
      {{"trace", Good, "--every", "0"}, "--every"},
      {{"trace", Good, "--steps", "-1"}, "--steps"},
      {{"trace", Good, "--dragged", "1"}, "--dragged"},
      {{"trace", File("zero.txt", "%100#100#0#0#0#1#1#0#%160#100#0#0#0#1#0#0#")}, "krok 1"},
      {{"trace", Good, "--out", Path("no/such/folder/x.csv")}, "x.csv"},
      {{"trace"}, "súbor"},
      {{"generate"}, "chýba tvar"},
      {{"generate", "--rows", "2"}, "chýba tvar"},
      {{"generate", "star"}, "neznámy tvar „star“"},
      {{"generate", "grid", "--columns", "2"}, "tvar grid potrebuje --rows"},
      {{"generate", "ring", "--vertices", "5"}, "tvar ring potrebuje --radius"},
      {{"generate", "chain"}, "tvar chain potrebuje --vertices"},
      {{"generate", "bridge"}, "tvar bridge potrebuje --panels"},
      {{"generate", "chain", "--vertices", "3", "--radius", "2"}, "neznáma voľba „--radius“ príkazu generate chain"},
      {{"generate", "chain", "--vertices", "3", "extra"}, "nadbytočný argument „extra“"},
      // An argument with a line break or another control character is shown
      // escaped, so the message stays one line.
      {{"ju\nmp", Good}, "neznámy príkaz „ju\\x0Amp“"},
      {{"generate", "chain", "--vertices", "3", "ex\ntra"}, "nadbytočný argument „ex\\x0Atra“"},
      {{"generate", "chain", "--vertices", "3", "--rad\tius", "2"}, "neznáma voľba „--rad\\x09ius“"},
      {{"step", Good, "--steps", "1\n2"}, "--steps: „1\\x0A2“ nie je celé číslo"},
      {{"step", Good, "--tearing", "o\rn"}, "--tearing: „o\\x0Dn“ nie je on ani off"},
      {{"generate", "st\nar"}, "neznámy tvar „st\\x0Aar“"},
      {{"generate", "grid", "--columns", "0", "--rows", "2"}, "--columns: Počet stĺpcov musí byť od 1"},
      {{"generate", "grid", "--columns", "2", "--rows", "2", "--fixed", "left"},
       "--fixed: „left“ nie je top, corners ani none"},
      {{"generate", "grid", "--columns", "2", "--rows", "2", "--diagonals", "all"},
       "--diagonals: „all“ nie je none, one ani both"},
      {{"generate", "chain", "--vertices", "x"}, "--vertices: „x“ nie je celé číslo"},
      {{"generate", "chain", "--vertices", "3", "--spacing", "1,5"}, "--spacing: „1,5“ nie je reálne číslo"},
      {{"generate", "chain", "--vertices", "3", "--mass", "-2"}, "--mass: Hmotnosť musí byť"},
      {{"generate", "chain", "--vertices", "3", "--fixed", "last"}, "--fixed: „last“ nie je first, both ani none"},
      {{"generate", "ring", "--vertices", "5", "--radius", "0"}, "--radius: Polomer musí byť od 0.01"},
      {{"generate", "ring", "--vertices", "5", "--radius", "9", "--spokes", "yes"}, "--spokes"},
      {{"generate", "bridge", "--panels", "2", "--height", "-1"}, "--height: Výška musí byť"},
      {{"generate", "bridge", "--panels", "2", "--at", "20"}, "--at: „20“ nie je v tvare X,Y"},
      {{"generate", "bridge", "--panels", "2", "--at", "1,2,3"}, "--at: „1,2,3“ nie je v tvare X,Y"},
      {{"generate", "bridge", "--panels", "2", "--at", "x,2"}, "--at: „x“ nie je reálne číslo"},
      {{"generate", "bridge", "--panels", "2", "--at", "5e6,2"}, "--at: Poloha tvaru musí mať súradnice"},
      {{"generate", "bridge", "--panels", "2", "--out", Path("no/such/folder/x.txt")}, "x.txt"},
  };
  // Every option that takes a value, given last without it: refused, never
  // read past the arguments.
  const std::pair<std::vector<std::string>, std::vector<std::string>> ValueOptions[] = {
      {{"step", Good}, {"--steps", "--size", "--dt", "--tearing", "--dragged", "--decimal-separator"}},
      {{"render", Good},
       {"--out", "--size", "--weights", "--selected", "--dragged", "--velocities", "--zoom",
        "--decimal-separator"}},
      {{"animate", Good},
       {"--out", "--steps", "--every", "--size", "--tearing", "--weights", "--paths", "--velocities", "--zoom",
        "--decimal-separator"}},
      {{"trace", Good},
       {"--out", "--steps", "--every", "--vertex", "--size", "--tearing", "--decimal-separator"}},
      {{"generate", "grid"},
       {"--columns", "--rows", "--spacing", "--mass", "--fixed", "--diagonals", "--at", "--out",
        "--decimal-separator"}},
      {{"generate", "chain"}, {"--vertices", "--spacing", "--mass", "--fixed", "--at", "--out", "--decimal-separator"}},
      {{"generate", "ring"}, {"--vertices", "--radius", "--mass", "--spokes", "--at", "--out", "--decimal-separator"}},
      {{"generate", "bridge"}, {"--panels", "--width", "--height", "--mass", "--at", "--out", "--decimal-separator"}}};
  for (const auto& [Command, Options] : ValueOptions)
    for (const std::string& Option : Options) {
      // A fresh copy for each option, so that exactly one stands at the end. Required options may
      // be absent as well, as with generate grid --columns, and the missing value must still be
      // what is reported.
      std::vector<std::string> Arguments = Command;
      Arguments.push_back(Option);
      Cases.push_back({Arguments, "voľbe " + Option + " chýba hodnota"});
    }
  for (const auto& Case : Cases) {
    std::string Line;
    for (const std::string& Argument : Case.Arguments) Line += Argument + " ";
    // Adds the joined arguments to any failure below, which otherwise would not tell which case of
    // the list it belongs to.
    SCOPED_TRACE(Line);
    const TRun Result = Run(Case.Arguments);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    // Must stop the test on an empty text, because size() - 1 in the next check would wrap around.
    ASSERT_FALSE(Result.Err.empty());
    // The first line break has to be the last character. This rejects a second line as well as a
    // message without a line end, for which find gives npos.
    EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << "one line: " << Result.Err;
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix.
    EXPECT_EQ(Result.Err.rfind("massspring-sim: ", 0), 0u) << Result.Err;
    EXPECT_NE(Result.Err.find(Case.Says), std::string::npos) << Result.Err;
  }
}

// Only the tearing pass divides by a rest length: with tearing off a spring
// of rest length 0 is no error.
TEST_F(SimToolTest, ZeroRestLengthStepsWithTearingOff) {
  const std::string Scene = "%100#100#0#0#0#1#1#0#%160#100#0#0#0#1#0#0#";
  // Tearing has to be switched off by name: the same scene run by step without the option is among
  // the failures above, stopped at „krok 1“.
  const TRun Result = Run({"step", File("zero.txt", Scene), "--tearing", "off", "--steps", "2"});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(Result.Out, Scene + "\r\n") << "two fixed vertices stay where they are";
}

TEST_F(SimToolTest, FileErrorsNameTheFile) {
  // The record breaks off after three fields, so the reading fails and the message has to carry
  // the path as it was given.
  const std::string Bad = File("broken.txt", "%1#2#3#");
  const TRun Result = Run({"step", Bad});
  EXPECT_NE(Result.Err.find(Bad), std::string::npos) << Result.Err;
}

TEST_F(SimToolTest, HelpPrintsTheUsage) {
  // Given without a command or a scene, which must not count as a missing argument: the usage goes
  // to standard output with status 0.
  const TRun Result = Run({"--help"});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_NE(Result.Out.find("massspring-sim step SÚBOR"), std::string::npos);
  EXPECT_NE(Result.Out.find("massspring-sim render SÚBOR --out"), std::string::npos);
  EXPECT_NE(Result.Out.find("massspring-sim trace SÚBOR"), std::string::npos);
  EXPECT_NE(Result.Out.find("massspring-sim generate grid --columns C --rows R"), std::string::npos);
}

TEST_F(SimToolTest, VersionPrintsTheNameAndTheBuildsVersion) {
  const TRun Result = Run({"--version"});
  EXPECT_EQ(Result.Status, 0);
  // The version macro has to be a string literal, since it is joined with its neighbours at
  // compile time.
  EXPECT_EQ(Result.Out, "massspring-sim (Mass spring system) " MASSSPRING_VERSION
                        "\nLicencia: zdrojový kód MIT, zostavený program GPL-3.0-or-later\n");
  EXPECT_EQ(Result.Err, "");
}

TEST_F(SimToolTest, TheSampleScenesLoadAndRun) {
  // Every scene of the folder, as it is installed.
  const QStringList Names =
      QDir(QStringLiteral(MASSSPRING_SAMPLES_DIR)).entryList({QStringLiteral("*.txt")}, QDir::Files);
  // Without this an empty or wrong folder would leave the loop nothing to do and the test would
  // pass.
  ASSERT_FALSE(Names.isEmpty());
  // The names come from the folder itself, so a newly added sample is covered without a change
  // here. Each runs 200 steps, one second of scene time at 1/200 s a step.
  for (const QString& Name : Names) {
    const TRun Result =
        Run({"step", std::string(MASSSPRING_SAMPLES_DIR) + "/" + Name.toStdString(), "--steps", "200"});
    EXPECT_EQ(Result.Status, 0) << Name.toStdString() << ": " << Result.Err;
    EXPECT_FALSE(Result.Out.empty());
  }
}
