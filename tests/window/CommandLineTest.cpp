// The window program's command line: what it opens, what it answers without
// a window, and what it refuses.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "CaseName.h"
#include "WindowTestSupport.h"
#include "massspring/Version.h"
#include "window/CommandLine.h"

namespace {

// A row of the table below, filled by position, so a new field belongs at the end. Rows that stop
// at Message leave Speed at -1, which for Open then means that no speed was given.
struct TLineCase {
  const char* Name;
  QStringList Arguments;  // after the program
  TCommandLine::TKind Kind;
  // Compared for every kind, so in the Help, Version and Error rows the empty value demands that
  // no file is reported, even when the arguments name some.
  QString File;     // Open
  // Left empty in the other kinds, where the test demands an empty message.
  QString Message;  // Error: a part of it
  // Counted from 0 in the order the error texts list: 0.1, 0.25, 0.5, 1, 2, 4. So "0.25" is 1 and
  // "4" is 5.
  int Speed = -1;   // Open: the index in Speeds, -1 for none given
};

class CommandLineTable : public testing::TestWithParam<TLineCase> {};

TEST_P(CommandLineTable, SaysWhatTheArgumentsAskFor) {
  const TLineCase& Case = GetParam();
  // The list form expects the program's name first, as argv has it; without it the first real
  // argument would stand in its place.
  const TCommandLine Line = ParseCommandLine(QStringList{QStringLiteral("massspring")} + Case.Arguments);
  EXPECT_EQ(Line.Kind, Case.Kind) << Line.Message.toStdString();
  EXPECT_EQ(Line.File, Case.File);
  // An empty part is contained in any text, so this line checks the Error rows alone; the next one
  // covers the rest.
  EXPECT_TRUE(Line.Message.contains(Case.Message)) << Line.Message.toStdString();
  // Holds both ways: an error must give its reason, and any other kind must carry no message.
  EXPECT_EQ(Line.Message.isEmpty(), Case.Kind != TCommandLine::Error);
  if (Case.Kind == TCommandLine::Open) {
    EXPECT_EQ(Line.Speed, Case.Speed);
  }
}

// The rows fix the precedence: help and version win over too many files or an unknown option, and
// after "--" everything is a file, even "--speed". A "--" right after "--speed" is not taken as
// its value, so the speed is missing. The counts 2 and 5 are both there because Slovak has another
// plural from five on: "2 súbory", "5 súborov". TCaseName() makes the test names, which googletest
// needs to be unique.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTable,
    testing::Values(
        TLineCase{"nothing", {}, TCommandLine::Open, {}, {}},
        TLineCase{"one_file", {"a.txt"}, TCommandLine::Open, "a.txt", {}},
        TLineCase{"a_dash_is_a_file", {"-"}, TCommandLine::Open, "-", {}},
        TLineCase{"help", {"--help"}, TCommandLine::Help, {}, {}},
        TLineCase{"short_help", {"-h"}, TCommandLine::Help, {}, {}},
        TLineCase{"version", {"--version"}, TCommandLine::Version, {}, {}},
        TLineCase{"help_wins_over_files", {"a.txt", "b.txt", "--help"}, TCommandLine::Help, {}, {}},
        TLineCase{
            "version_wins_over_an_unknown_option", {"--bogus", "--version"}, TCommandLine::Version, {}, {}},
        TLineCase{"after_two_dashes_a_file", {"--", "--help"}, TCommandLine::Open, "--help", {}},
        TLineCase{"unknown_option", {"--bogus", "a.txt"}, TCommandLine::Error, {}, "neznáma voľba „--bogus“"},
        TLineCase{"unknown_short_option", {"-x"}, TCommandLine::Error, {}, "neznáma voľba „-x“"},
        TLineCase{"unknown_option_with_a_line_break", {"--a\nb"}, TCommandLine::Error, {},
                  "neznáma voľba „--a\\x0Ab“"},
        TLineCase{"two_files", {"a.txt", "b.txt"}, TCommandLine::Error, {}, "len jeden súbor, nie 2 súbory"},
        TLineCase{"five_files", {"1", "2", "3", "4", "5"}, TCommandLine::Error, {}, "nie 5 súborov"},
        TLineCase{
            "two_files_after_two_dashes", {"--", "a.txt", "-b"}, TCommandLine::Error, {}, "nie 2 súbory"},
        TLineCase{"speed_and_file", {"--speed", "0.25", "a.txt"}, TCommandLine::Open, "a.txt", {}, 1},
        TLineCase{"speed_after_the_file", {"a.txt", "--speed", "4"}, TCommandLine::Open, "a.txt", {}, 5},
        TLineCase{"speed_joined", {"--speed=2"}, TCommandLine::Open, {}, {}, 4},
        TLineCase{"speed_with_a_comma", {"--speed", "0,1"}, TCommandLine::Open, {}, {}, 0},
        TLineCase{"speed_as_a_fraction", {"--speed", "1/2"}, TCommandLine::Open, {}, {}, 2},
        TLineCase{"speed_not_listed", {"--speed", "3", "a.txt"}, TCommandLine::Error, {},
                  "rýchlosť „3“ nie je na výber; voľba --speed berie jednu z týchto: 0.1, 0.25, 0.5, 1, 2, 4"},
        TLineCase{"speed_not_a_number", {"--speed=rýchlo"}, TCommandLine::Error, {}, "rýchlosť „rýchlo“"},
        TLineCase{"speed_without_a_value", {"--speed"}, TCommandLine::Error, {},
                  "voľbe --speed chýba rýchlosť: 0.1, 0.25, 0.5, 1, 2, 4"},
        TLineCase{"speed_before_two_dashes", {"--speed", "--", "a.txt"}, TCommandLine::Error, {}, "chýba"},
        TLineCase{"speed_after_two_dashes_a_file", {"--", "--speed"}, TCommandLine::Open, "--speed", {}}),
    TCaseName());

// Before Qt starts, Qt's options are passed over as Qt takes them: with
// their value after them or after "=", with one dash or two; after "--"
// nothing is Qt's.
TEST(CommandLineBeforeQt, PassesOverQtsOwnOptions) {
  // The rows turn on which options take a value. "-title" takes "-b.txt", so no file is left and
  // no unknown option either; "-reverse" takes none, so both names after it count as files and are
  // refused. In the fourth row "-b" follows a complete "-platform offscreen" and is refused as the
  // program's own unknown option.
  const struct {
    // Without the program's name, which the loop puts in front.
    std::vector<const char*> Arguments;
    TCommandLine::TKind Kind;
    // Empty when no file is reported, for an Open without a file as for an Error.
    const char* File;
  } Cases[] = {
      {{"-platform", "offscreen", "-style", "Fusion", "--reverse", "a.txt"}, TCommandLine::Open, "a.txt"},
      {{"--platform=offscreen", "-stylesheet=x.qss", "-qwindowgeometry", "640x480", "a.txt"},
       TCommandLine::Open,
       "a.txt"},
      {{"-display", ":1", "-title", "-b.txt"}, TCommandLine::Open, ""},
      {{"a.txt", "-platform", "offscreen", "-b"}, TCommandLine::Error, ""},
      {{"--", "-platform"}, TCommandLine::Open, "-platform"},
      {{"-reverse", "a.txt", "b.txt"}, TCommandLine::Error, ""},
  };
  for (const auto& Case : Cases) {
    // The cast only fits the char** that main receives. The pointers still lead to string
    // literals, so the parser may read them but must not write through them.
    std::vector<char*> Argv{const_cast<char*>("massspring")};
    for (const char* Argument : Case.Arguments) Argv.push_back(const_cast<char*>(Argument));
    // Unlike main's argv, this array has no null pointer after its last entry: the count alone
    // marks the end.
    const TCommandLine Line = ParseCommandLine(int(Argv.size()), Argv.data());
    // These cases have no names, so a failure shows the number of arguments to tell which one it
    // was.
    EXPECT_EQ(Line.Kind, Case.Kind) << Case.Arguments.size() << " arguments, " << Line.Message.toStdString();
    EXPECT_EQ(Line.File, QString::fromUtf8(Case.File));
  }
}

// The program itself, run as a user runs it from a terminal.
struct TRunCase {
  const char* Name;
  QStringList Arguments;
  // The exit code: 0 for an answer, 1 for a refusal. The test also takes a nonzero value as the
  // sign that the usage must be on standard error.
  int Status;
  // Empty means that the stream must stay empty, not that its content is left open.
  QString Out;  // the start of standard output
  QString Err;  // the start of standard error
};

class ProgramCommandLine : public testing::TestWithParam<TRunCase> {};

// Starts the built program as a separate process, waits for its end and compares exit code and
// both streams. ParseCommandLine alone could not show that main answers before it starts the
// window system.
TEST_P(ProgramCommandLine, AnswersOnItsStreamsWithoutAWindow) {
  const TRunCase& Case = GetParam();
  QProcess Program;
  // A copy of the test's own environment, so the program still finds what it needs to run; the
  // changes below reach the child process alone.
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // Answers that need no window, refusals too, must not even start Qt's
  // platform, which here would fail: they work without a display.
  Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
  Environment.remove(QStringLiteral("DISPLAY"));
  Environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // Must come before start(): a process already running keeps the environment it was started with.
  Program.setProcessEnvironment(Environment);
  Program.start(QStringLiteral(MASSSPRING_PROGRAM), Case.Arguments);
  // A window would wait for its user, so the wait is limited to 30 seconds. ASSERT leaves the test
  // here, as the streams and the exit code mean nothing before the end; the QProcess destructor
  // then kills a program still running.
  ASSERT_TRUE(Program.waitForFinished(30000)) << "the program did not end: it opened a window";
  const QString Out = QString::fromUtf8(Program.readAllStandardOutput());
  const QString Err = QString::fromUtf8(Program.readAllStandardError());
  // Checked before the exit code, which has a meaning only after a normal exit, not after a crash.
  EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Program.exitCode(), Case.Status) << Err.toStdString();
  // Nothing on a stream that has nothing to say.
  EXPECT_TRUE(Case.Out.isEmpty() ? Out.isEmpty() : Out.startsWith(Case.Out)) << Out.toStdString();
  EXPECT_TRUE(Case.Err.isEmpty() ? Err.isEmpty() : Err.startsWith(Case.Err)) << Err.toStdString();
  // A refused command line shows the usage after the reason.
  EXPECT_EQ(Err.contains(WindowUsage()), Case.Status != 0) << Err.toStdString();
}

// In the last row "--style=Fusion" carries its value, "-reverse" has none and "--qwindowtitle"
// takes "X". What is left is "a.txt" and, after "--", "-b.txt": two files, so the program refuses
// them.
INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramCommandLine,
    testing::Values(
        TRunCase{"help", {"--help"}, 0, WindowUsage(), {}},
        TRunCase{"version",
                 {"--version"},
                 0,
                 QStringLiteral("massspring (Mass spring system) " MASSSPRING_VERSION
                                "\nLicencia: zdrojový kód MIT, zostavený program GPL-3.0-or-later\n"),
                 {}},
        TRunCase{"unknown_option", {"--bogus"}, 1, {}, "massspring: neznáma voľba „--bogus“\n"},
        TRunCase{"speed_not_listed", {"--speed", "3"}, 1, {}, "massspring: rýchlosť „3“ nie je na výber"},
        TRunCase{"two_files",
                 {"a.txt", "b.txt"},
                 1,
                 {},
                 "massspring: otvoriť sa dá len jeden súbor, nie 2 súbory"},
        // Qt's own options are Qt's: only what is left counts.
        TRunCase{"qt_options_and_two_files",
                 {"-platform", "offscreen", "a.txt", "b.txt"},
                 1,
                 {},
                 "massspring: otvoriť sa dá len jeden súbor, nie 2 súbory"},
        TRunCase{"qt_options_in_every_form_and_two_files",
                 {"--style=Fusion", "-reverse", "--qwindowtitle", "X", "a.txt", "--", "-b.txt"},
                 1,
                 {},
                 "massspring: otvoriť sa dá len jeden súbor, nie 2 súbory"}),
    TCaseName());

}  // namespace
