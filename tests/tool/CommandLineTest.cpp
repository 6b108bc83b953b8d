// The tool's command lines as a shell user writes them: --name=value,
// COMMAND --help, "-" for standard input and output, "--"; the manual pages
// against the commands' declarations; the formats' table against what the
// window's chooser and the messages show.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "recording/FileFormats.h"
#include "tool/Commands.h"

namespace {

// Two vertices 80 apart, at (100, 100) and (100, 180), joined by a spring of rest length 50 that
// is written from both ends. The first has mass 0 and is fixed, the second has mass 2.
const std::string Pair = "%100#100#0#0#0#1#1#50#%100#180#2#0#0#1#0#50#";

// Runs the tool within the test process on string streams, so Input stands for standard input byte
// for byte, NUL bytes included.
TRun RunWithInput(const std::vector<std::string>& Arguments, const std::string& Input) {
  std::istringstream In(Input);
  std::ostringstream Out, Err;
  const int Status = RunSimTool(Arguments, In, Out, Err);
  return {Status, Out.str(), Err.str()};
}

std::string Words(const std::vector<std::string>& Arguments) {
  std::string Line;
  for (const std::string& Argument : Arguments) Line += Argument + " ";
  return Line;
}

class CommandLineTest : public TToolTest {};

}  // namespace

TEST_F(CommandLineTest, AValueAfterAnEqualsSignIsTheValueAsTheNextArgumentIs) {
  const std::string Scene = File("pair.txt", Pair);
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> Cases = {
      {{"step", Scene, "--steps=3", "--tearing=off", "--decimal-separator=,"},
       {"step", Scene, "--steps", "3", "--tearing", "off", "--decimal-separator", ","}},
      {{"step", Scene, "--size=300x200", "--dt=0.01", "--dragged=1"},
       {"step", Scene, "--size", "300x200", "--dt", "0.01", "--dragged", "1"}},
      {{"trace", Scene, "--steps=2", "--vertex=1", "--vertex=0"},
       {"trace", Scene, "--steps", "2", "--vertex", "1", "--vertex", "0"}},
      // Only the first "=" ends the name; an empty value is a value.
      {{"generate", "chain", "--vertices=3", "--at=5,7"}, {"generate", "chain", "--vertices", "3", "--at", "5,7"}},
  };
  for (const auto& [Joined, Apart] : Cases) {
    SCOPED_TRACE(Words(Joined));
    // Both spellings must print the same text. The joined run must also succeed and print
    // something, since two refused runs would print nothing and compare equal.
    const TRun Together = Run(Joined), Separate = Run(Apart);
    EXPECT_EQ(Together.Status, 0) << Together.Err;
    EXPECT_EQ(Together.Out, Separate.Out);
    EXPECT_FALSE(Together.Out.empty());
  }

  // Whatever follows the first "=" is the value that gets checked: --steps=2=3 hands "2=3" to
  // --steps, and --steps= hands it an empty text. An option without a value refuses one, and an
  // unknown name is reported without the value joined to it.
  const struct {
    std::vector<std::string> Arguments;
    std::string Err;
  } Refused[] = {
      {{"step", Scene, "--steps="}, "massspring-sim: --steps: „“ nie je celé číslo\n"},
      {{"step", Scene, "--steps=2=3"}, "massspring-sim: --steps: „2=3“ nie je celé číslo\n"},
      {{"step", Scene, "--draw=on"}, "massspring-sim: voľba --draw nemá hodnotu\n"},
      {{"step", Scene, "--stepz=2"}, "massspring-sim: neznáma voľba „--stepz“ príkazu step\n"},
      {{"generate", "ring", "--vertices=5", "--radius=x"},
       "massspring-sim: --radius: „x“ nie je reálne číslo (s desatinnou bodkou)\n"},
  };
  for (const auto& Case : Refused) {
    SCOPED_TRACE(Words(Case.Arguments));
    const TRun Result = Run(Case.Arguments);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, Case.Err);
  }
}

TEST_F(CommandLineTest, EveryCommandAnswersHelpWithItsOwnOptions) {
  for (const TCommand& Command : ToolCommands()) {
    SCOPED_TRACE(Command.Name);
    std::vector<std::string> Arguments = Command.Words();
    // Anywhere among the options, but not as another option's value.
    Arguments.push_back("--size=5");
    // The size is read before the push, so a command of one word has two arguments here and gets
    // --help, and one of two words has three and gets -h. The --size before it is not of the form
    // 300x200, yet help still answers with status 0.
    Arguments.push_back(Arguments.size() % 2 == 0 ? "--help" : "-h");
    const TRun Result = Run(Arguments);
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "");
    // With position 0, rfind can match at the start alone, which makes this a test for a prefix.
    EXPECT_EQ(Result.Out.rfind("Použitie:\n  massspring-sim " + Command.Name + " ", 0), 0u) << Result.Out;
    for (const TOption& Option : Command.Options)
      EXPECT_NE(Result.Out.find("\n  " + Option.Name), std::string::npos) << Option.Name << " in\n" << Result.Out;
    // Another command's option is not listed.
    const std::string Other = Command.Find("--columns") != nullptr ? "--vertices" : "--columns";
    // A command with --columns is searched for --vertices, and one without it for --columns.
    EXPECT_EQ(Result.Out.find(Other), std::string::npos) << Result.Out;
  }

  // Without a shape, generate still answers help, with a usage for each of the four shapes.
  const TRun Family = Run({"generate", "--help"});
  EXPECT_EQ(Family.Status, 0);
  for (const char* Shape : {"grid", "chain", "ring", "bridge"})
    EXPECT_NE(Family.Out.find("massspring-sim generate " + std::string(Shape) + " --"), std::string::npos);

  // The value of an option is never taken for a call for help.
  const TRun Value = Run({"step", File("pair.txt", Pair), "--steps", "--help"});
  EXPECT_EQ(Value.Status, 1);
  EXPECT_EQ(Value.Err, "massspring-sim: --steps: „--help“ nie je celé číslo\n");
}

TEST_F(CommandLineTest, AfterTwoDashesEveryArgumentIsAFile) {
  const std::string Scene = File("--odd.txt", Pair);
  const TRun Result = Run({"step", "--steps", "0", "--decimal-separator", ".", "--", Path("--odd.txt")});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  // Zero steps write the scene back as it was read, so the output shows that the file after "--"
  // was loaded.
  EXPECT_EQ(Result.Out, Pair + "\r\n");
  // Here --steps is a second file, one too many, and not an option that lacks its value.
  EXPECT_EQ(Run({"step", "--", Scene, "--steps"}).Err, "massspring-sim: nadbytočný argument „--steps“\n");
}

TEST_F(CommandLineTest, ASceneFromStandardInputReadsAsTheSameFileDoes) {
  // With the line breaks, the Ctrl+Z and the byte order mark of a file.
  const std::string Bytes = "\xEF\xBB\xBF%100#100#0#0#0#1#1#50#\r\n%100#180#2#0#0#1#0#50#\r\n\x1A%garbage";
  // The scene is that of Pair, spread over two lines. The file and standard input get the same
  // bytes, so a difference in the results comes from how they are read.
  const std::string Scene = File("scene.txt", Bytes);
  const std::vector<std::vector<std::string>> Commands = {
      {"step", "--steps", "4", "--decimal-separator", "."},
      {"trace", "--steps", "3", "--vertex", "1"},
      {"render", "--out", Path("picture.png"), "--size", "200x240"},
  };
  // The list is copied, as the loop inserts the scene at index 1, right after the command's name,
  // and then overwrites it with "-".
  for (std::vector<std::string> Arguments : Commands) {
    SCOPED_TRACE(Arguments[0]);
    Arguments.insert(Arguments.begin() + 1, Scene);
    const TRun FromFile = Run(Arguments);
    const std::string FilePicture = Read("picture.png");
    // The second run must make its own picture: a file left from the first would pass the
    // comparison even if render wrote nothing.
    QFile::remove(QString::fromStdString(Path("picture.png")));
    Arguments[1] = "-";
    const TRun FromInput = RunWithInput(Arguments, Bytes);
    EXPECT_EQ(FromInput.Status, 0) << FromInput.Err;
    EXPECT_EQ(FromInput.Out, FromFile.Out);
    EXPECT_EQ(Read("picture.png"), FilePicture);
  }

  // The first input holds a NUL, so its length of 4 is given: built from the literal alone, the
  // string would end after "%". Err is the start of the message, and the second case leaves open
  // what follows it.
  const struct {
    std::string Input;
    std::string Err;
  } Refused[] = {
      {std::string("\xFF\xFE%\0", 4),
       "massspring-sim: Štandardný vstup sa nedá načítať: je v kódovaní UTF-16, scéna sa číta ako 8-bitový text "
       "(uložte ho ako UTF-8).\n"},
      {"%200#1x0#0#0#0#0#", "massspring-sim: štandardný vstup: "},
  };
  for (const auto& Case : Refused) {
    const TRun Result = RunWithInput({"step", "-"}, Case.Input);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err.rfind(Case.Err, 0), 0u) << Result.Err;
    EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << Result.Err;
  }
}

TEST_F(CommandLineTest, OutDashWritesToStandardOutput) {
  const std::string Scene = File("pair.txt", Pair);
  // Text: as without --out; a file named "-" is never made.
  for (const std::vector<std::string>& Arguments :
       {std::vector<std::string>{"trace", Scene, "--steps", "2"},
        std::vector<std::string>{"generate", "grid", "--columns", "2", "--rows", "2"}}) {
    SCOPED_TRACE(Arguments[0]);
    std::vector<std::string> Dash = Arguments;
    Dash.insert(Dash.end(), {"--out", "-"});
    const TRun Result = Run(Dash);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, Run(Arguments).Out);
  }
  // The name is relative, so this looks in the working directory, where a tool that took "-" for a
  // file name would put the file.
  EXPECT_FALSE(QFile::exists("-"));

  // A picture: the PNG that a file ending in .png gets.
  ASSERT_EQ(Run({"render", Scene, "--out", Path("file.png"), "--size", "120x200"}).Status, 0);
  const TRun Picture = Run({"render", Scene, "--out", "-", "--size", "120x200"});
  ASSERT_EQ(Picture.Status, 0) << Picture.Err;
  EXPECT_EQ(Picture.Out, Read("file.png"));
  // Two empty results would also be equal; the eight bytes of the PNG signature rule that out.
  EXPECT_EQ(Picture.Out.rfind("\x89PNG\r\n\x1A\n", 0), 0u);

  // An animation goes only to a file.
  const TRun Animation = Run({"animate", Scene, "--out", "-"});
  EXPECT_EQ(Animation.Status, 1);
  EXPECT_EQ(Animation.Out, "");
  EXPECT_EQ(Animation.Err,
            "massspring-sim: --out: animácia sa nezapisuje na štandardný výstup, len do súboru s koncovkou "
            ".webp, .gif alebo .mp4\n");
}

// The manual pages, English and Slovak, name every command and every option
// each command declares, and no option that none declares.
TEST(ManualPages, NameEveryCommandAndOptionOfTheDeclarations) {
  std::vector<std::string> Declared = {"--help", "--version"};
  for (const TCommand& Command : ToolCommands())
    for (const TOption& Option : Command.Options) Declared.push_back(Option.Name);
  for (const char* Page : {"massspring-sim.1.in", "sk/massspring-sim.1.in"}) {
    SCOPED_TRACE(Page);
    QFile In(QStringLiteral(MASSSPRING_MANUAL_DIR "/") + Page);
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    // The page source writes a hyphen as "\-", so "\-\-steps" has to become "--steps" before names
    // can be found in it.
    const QString Text = QString::fromUtf8(In.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    for (const TCommand& Command : ToolCommands()) {
      const QString Name = QString::fromStdString(Command.Name);
      EXPECT_TRUE(Text.contains(Name)) << Command.Name;
      // The word boundary keeps a longer name from standing in for a shorter one: a page with
      // --steps alone would not count as naming an option --step.
      for (const TOption& Option : Command.Options)
        EXPECT_TRUE(Text.contains(QRegularExpression(QString::fromStdString(Option.Name) + "\\b")))
            << Command.Name << " " << Option.Name;
    }
    // Now the other direction, from the page to the declarations. A match ends at the first
    // character that is neither a small letter nor a hyphen, so "--size=5" yields "--size".
    const QRegularExpression Named(QStringLiteral("--[a-z][a-z-]*"));
    for (auto Match = Named.globalMatch(Text); Match.hasNext();) {
      const std::string Option = Match.next().captured().toStdString();
      EXPECT_NE(std::find(Declared.begin(), Declared.end(), Option), Declared.end())
          << Option << " is named but no command declares it";
    }
  }
}

TEST(FileFormats, TheChoosersAndTheMessagesListTheTablesFormats) {
  // A type is a label and a pattern with "|" between them, and the order of the types is the one
  // FileChooserEnding counts in.
  EXPECT_EQ(FileChooserFilter(TFileKind::Animation).toStdString(),
            "Animácia WebP (*.webp)|*.webp|Animácia GIF (*.gif)|*.gif|Video MP4 (*.mp4)|*.mp4");
  EXPECT_EQ(FileEndings(TFileKind::Animation), ".webp, .gif alebo .mp4");
  EXPECT_EQ(FileEndings(TFileKind::Picture), ".png, .jpg, .jpeg, .bmp alebo .webp");
  EXPECT_EQ(FileFormatList(TFileKind::Picture), "PNG (.png), JPEG (.jpg, .jpeg), BMP (.bmp) alebo WebP (.webp)");
  // The type chosen gives a name without an ending its ending; an index
  // the chooser never gives, the first type's.
  const struct {
    int Index;
    const char* Ending;
  } Endings[] = {{0, ".webp"}, {1, ".gif"}, {2, ".mp4"}, {3, ".webp"}, {-1, ".webp"}};
  // Three types have the indexes 0 to 2, so 3 is the first past the end and -1 lies before the
  // start.
  for (const auto& Case : Endings)
    EXPECT_EQ(FileChooserEnding(TFileKind::Animation, Case.Index).toStdString(), Case.Ending) << Case.Index;
  // The same ending is a still picture or an animation by what is written.
  EXPECT_EQ(FileFormatOf(TFileKind::Picture, "a.WEBP")->Writer, std::string("webp"));
  EXPECT_NE(FileFormatOf(TFileKind::Animation, "a.WEBP")->Open, nullptr);
  // Where no format fits, the result is null: .png is not among the animations, and "a.png.txt"
  // below counts as .txt, its last ending.
  EXPECT_EQ(FileFormatOf(TFileKind::Animation, "a.png"), nullptr);
  EXPECT_EQ(FileFormatOf(TFileKind::Picture, "a.png.txt"), nullptr);
}
