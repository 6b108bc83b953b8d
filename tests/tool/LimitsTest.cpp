// The tool at the limits of what it reads, writes and draws: the program
// itself run under a file size limit, into a closed pipe and in little
// memory ends with its own one-line message, never by a signal; a file of
// more vertices or entries than a scene may have is refused early and in
// bounded memory; a file name with a line break stays on one line.
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostileFiles.h"
#include "scene/SceneFile.h"
#include "tool/ProgressLine.h"
#include "tool/SimTool.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Runs the tool in two ways. RunProgram starts it as a process of its own, which is needed where
// limits, signals or peak memory are tested, since these belong to a whole process.
// ToolLimits::Run calls RunSimTool inside the test and is used where only the status and the texts
// matter. The fixture keeps the files in a temporary folder, and listing it before and after a run
// shows whether anything was left behind.
constexpr bool Sanitized = true;  // memory limits and peaks mean nothing under the sanitizer
#else
constexpr bool Sanitized = false;
#endif

// The program massspring-sim run as a process.
struct TProcessRun {
  bool Exited = false;  // ended by exit, not by a signal
  // Stays -1 if the pipe, the fork or the wait fails, so a check for 0 or 1 then fails too.
  int Status = -1;      // its exit status, or the signal that ended it
  std::string Err;
  long PeakKilobytes = 0;  // its largest resident set
};

// Runs the program with Arguments, its standard output going to Out;
// Limit, in the child before the program starts, sets its limits.
TProcessRun RunProgram(const std::vector<std::string>& Arguments, int Out,
                       const std::function<void()>& Limit = {}) {
  int ErrPipe[2];
  if (::pipe(ErrPipe) != 0) return {};
  std::vector<std::string> Words = {MASSSPRING_SIM};
  Words.insert(Words.end(), Arguments.begin(), Arguments.end());
  // The pointers lead into the strings of Words, so Words must be complete before they are taken
  // and must not change afterwards. execv needs the null pointer at the end.
  std::vector<char*> Argv;
  for (std::string& Word : Words) Argv.push_back(Word.data());
  Argv.push_back(nullptr);
  const pid_t Child = ::fork();
  // The child must not return into the test: it either becomes the program or ends with 127. _exit
  // is used because exit would write out the test's copied buffers a second time.
  if (Child == 0) {
    // Limits survive execv, so the program starts under them while the test process keeps its own.
    if (Limit) Limit();
    ::dup2(Out, STDOUT_FILENO);
    ::dup2(ErrPipe[1], STDERR_FILENO);
    ::close(ErrPipe[0]);
    ::execv(Argv[0], Argv.data());
    ::_exit(127);
  }
  ::close(ErrPipe[1]);
  TProcessRun Run;
  char Buffer[4096];
  // The end of the text comes once the last writing end is closed, which is why the parent has
  // closed its own copy. Reading comes before waiting because a child with more to say than the
  // pipe holds would otherwise block, and both would wait for ever.
  for (ssize_t Got; (Got = ::read(ErrPipe[0], Buffer, sizeof Buffer)) > 0;)
    Run.Err.append(Buffer, std::size_t(Got));
  ::close(ErrPipe[0]);
  int Status = 0;
  rusage Usage{};
  // A failed fork must not reach wait4, for which -1 means any child.
  if (Child < 0 || ::wait4(Child, &Status, 0, &Usage) != Child) return Run;
  Run.Exited = WIFEXITED(Status);
  // Exited has to be checked before Status is read as an exit status: a program ended by signal 1
  // also gives 1 here.
  Run.Status = Run.Exited ? WEXITSTATUS(Status) : WTERMSIG(Status);
  // wait4 reports on this child alone, while getrusage would give the largest of all children so
  // far. Linux counts this value in kilobytes.
  Run.PeakKilobytes = Usage.ru_maxrss;
  return Run;
}

// Sets the soft and the hard limit together, so that an ordinary process cannot raise it again. It
// is meant for the child, as it would bind the test itself for good.
void SetLimit(int Resource, rlim_t Value) {
  rlimit Limit{Value, Value};
  ::setrlimit(Resource, &Limit);
}

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

class ToolLimits : public testing::Test {
 protected:
  std::string Path(const std::string& Name) const {
    return Folder.filePath(QString::fromStdString(Name)).toStdString();
  }
  std::string File(const std::string& Name, const std::string& Bytes) const {
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    std::ofstream(Path(Name), std::ios::binary) << Bytes;
    return Path(Name);
  }
  // A file of Head and Count copies of Piece, written without holding it all.
  std::string Repeated(const std::string& Name, const std::string& Piece, long long Count,
                       const std::string& Head = "") const {
    std::ofstream Out(Path(Name), std::ios::binary);
    Out << Head;
    std::string Block;
    for (int I = 0; I < 4096; ++I) Block += Piece;
    // Whole blocks first, then the rest piece by piece: 1000000 copies are 244 blocks of 4096 and
    // 576 single pieces.
    for (; Count >= 4096; Count -= 4096) Out << Block;
    for (; Count > 0; --Count) Out << Piece;
    return Path(Name);
  }
  QStringList Entries() const { return EntriesOf(Folder.path()); }
  // Terminal is passed on to the tool as a plain value, so a string stream can stand in for a
  // terminal.
  static TRun Run(const std::vector<std::string>& Arguments, bool Terminal = false) {
    std::ostringstream Out, Err;
    const int Status = RunSimTool(Arguments, Out, Err, Terminal);
    return {Status, Out.str(), Err.str()};
  }

  QTemporaryDir Folder;
};

// 13 characters long; the character position expected in the message about too many vertices rests
// on this length.
const std::string Record = "%0#0#0#0#0#0#";

}  // namespace

// ---- Signals ---------------------------------------------------------------

TEST_F(ToolLimits, AWriteBeyondTheFileSizeLimitEndsInTheToolsMessageNotInASignal) {
  const std::string Scene = File("scene.txt", "%10#10#1#0#0#0#%20#20#1#0#0#0#%30#30#1#0#0#0#\r\n");
  const std::string Picture = File("picture.png", "an older picture");
  const QStringList Before = Entries();
  const int Null = ::open("/dev/null", O_WRONLY);
  // Writing past this limit raises SIGXFSZ, which by default ends the process. Only when the
  // signal is ignored or handled does the write fail with an error that the tool can report. The
  // limit holds for files and not for pipes, so the message itself still gets through.
  const TProcessRun Render = RunProgram({"render", Scene, "--out", Picture, "--size", "200x200"}, Null,
                                        [] { SetLimit(RLIMIT_FSIZE, 100); });
  ::close(Null);
  EXPECT_TRUE(Render.Exited) << "ended by signal " << Render.Status;
  EXPECT_EQ(Render.Status, 1);
  EXPECT_EQ(Render.Err, "massspring-sim: Súbor „" + Picture +
                            "“ sa nedá zapísať: súbor by bol väčší, ako sa dovoľuje.\n");
  std::ifstream Kept(Picture);
  // Writing straight into the target would have cut the older picture short before the limit was
  // met.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Kept), {}), "an older picture");
  EXPECT_EQ(Entries(), Before) << "no temporary file left";

  // Standard output redirected to a file.
  const int Output = ::open(Path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Ten bytes are too few for even one vertex, whose six fields take at least 13 characters.
  const TProcessRun Step = RunProgram({"step", Scene}, Output, [] { SetLimit(RLIMIT_FSIZE, 10); });
  ::close(Output);
  EXPECT_TRUE(Step.Exited) << "ended by signal " << Step.Status;
  EXPECT_EQ(Step.Status, 1);
  EXPECT_EQ(Step.Err,
            "massspring-sim: Štandardný výstup sa nedá zapísať: súbor by bol väčší, ako sa dovoľuje.\n");
}

// A trace that the file size limit cannot hold is refused before its first
// step, to a file and to standard output redirected to one. Its least size:
// 100,001 steps of three rows, each of 13 characters besides the vertex and
// its mass, and the steps' digits.
TEST_F(ToolLimits, ATraceBeyondTheFileSizeLimitIsRefusedBeforeItsFirstStep) {
  const std::string Scene = File("scene.txt", "%10#10#1#0#0#0#%20#20#1#0#0#0#%30#30#1#0#0#0#\r\n");
  const std::string Old = File("old.csv", "an older trace");
  const QStringList Before = Entries();
  const std::string Says = "“: bude mať aspoň 5 966 765 bajtov a súbor smie mať najviac 100 000 bajtov (limit "
                           "veľkosti súborov). Skráťte ju (--steps, --every, --vertex).\n";
  const int Null = ::open("/dev/null", O_WRONLY);
  const TProcessRun ToFile = RunProgram({"trace", Scene, "--steps", "100000", "--out", Old}, Null,
                                        [] { SetLimit(RLIMIT_FSIZE, 100000); });
  ::close(Null);
  EXPECT_EQ(ToFile.Status, 1);
  EXPECT_EQ(ToFile.Err, "massspring-sim: Stopa sa nezmestí do súboru „" + Old + Says);
  std::ifstream Kept(Old);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Kept), {}), "an older trace");
  EXPECT_EQ(Entries(), Before) << "no temporary file left";

  const int Output = ::open(Path("out.csv").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const TProcessRun ToOutput = RunProgram({"trace", Scene, "--steps", "100000"}, Output,
                                          [] { SetLimit(RLIMIT_FSIZE, 100000); });
  ::close(Output);
  EXPECT_EQ(ToOutput.Status, 1);
  EXPECT_NE(ToOutput.Err.find("Stopa sa nezmestí na štandardný výstup: bude mať aspoň"), std::string::npos)
      << ToOutput.Err;
  EXPECT_EQ(QFileInfo(QString::fromStdString(Path("out.csv"))).size(), 0) << "not a row written";
}

TEST_F(ToolLimits, TheUsageOnAFullDeviceEndsInTheToolsMessage) {
  const int Full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(Full, 0);
  const TProcessRun Help = RunProgram({"--help"}, Full);
  ::close(Full);
  EXPECT_TRUE(Help.Exited) << "ended by signal " << Help.Status;
  EXPECT_EQ(Help.Status, 1);
  EXPECT_EQ(Help.Err, "massspring-sim: Štandardný výstup sa nedá zapísať: na disku už nie je miesto.\n");
}

TEST_F(ToolLimits, OutputIntoAPipeNobodyReadsEndsInTheToolsMessage) {
  const std::string Scene = File("scene.txt", "%10#10#1#0#0#0#\r\n");
  int Pipe[2];
  ASSERT_EQ(::pipe(Pipe), 0);
  ::close(Pipe[0]);
  // The reading end is closed before the fork, so the child inherits no copy of it. With one still
  // open, this short text would fit into the pipe's buffer and the write would succeed.
  const TProcessRun Step = RunProgram({"step", Scene}, Pipe[1]);
  ::close(Pipe[1]);
  EXPECT_TRUE(Step.Exited) << "ended by signal " << Step.Status;
  EXPECT_EQ(Step.Status, 1);
  EXPECT_EQ(Step.Err,
            "massspring-sim: Štandardný výstup sa nedá zapísať: rúra je na druhom konci zatvorená.\n");
}

// ---- Memory ----------------------------------------------------------------

TEST_F(ToolLimits, AFileOfMoreVerticesOrEntriesThanASceneMayHaveIsRefusedInBoundedMemory) {
  // As large as a scene file may be: 20 million minimal records, or one
  // record with 67 million entries. Read whole, they once took 2.4 GB and
  // 1.3 GB.
  const long long Records = (kMaxSceneFileBytes - 2) / std::int64_t(Record.size());
  // The limit is 268435456 bytes; less 2 and divided by 13 that makes 20648881 records, so the
  // size of the file is not what gets it refused.
  const std::string Minimal = Repeated("minimal.txt", Record, Records);
  // The head has 20 characters and each entry 4, so 20 + 4 x 67108858 = 268435452 bytes, just
  // within the limit. The count in the head must agree with the number of copies.
  const std::string Entries = Repeated("entries.txt", "0#0#", 67108858, "%0#0#0#0#0#67108858#");
  const int Null = ::open("/dev/null", O_WRONLY);
  // Records count from 0 and characters from 1. A million records of 13 characters come before the
  // refused one, which so begins at 13000001. In the other file the count field follows the 11
  // characters "%0#0#0#0#0#" and so stands at 12.
  const struct {
    std::string File;
    std::string Says;
  } Cases[] = {
      {Minimal, "Záznam vrcholu 1000000 (znak 13000001): scéna môže mať najviac 1 000 000 vrcholov."},
      {Entries,
       "Záznam vrcholu 0, pole počet pružín (znak 12): scéna môže mať najviac 4 000 000 záznamov pružín, s týmto "
       "vrcholom by ich mala 67 108 858."},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File);
    const TProcessRun Step = RunProgram({"step", Case.File, "--steps", "0"}, Null);
    EXPECT_EQ(Step.Status, 1);
    EXPECT_EQ(Step.Err, "massspring-sim: " + Case.File + ": " + Case.Says + "\n");
    // The file's text, and the scene up to the limit, no more.
    if (!Sanitized) {
      // 600 MiB is room for the text of 256 MiB and a scene at its limit, but not for a scene as
      // large as the file describes.
      EXPECT_LT(Step.PeakKilobytes, 600 * 1024);
    }
  }
  ::close(Null);
}

TEST_F(ToolLimits, MemoryRunningOutWhileLoadingIsAFailedLoadNamingTheFile) {
  if (Sanitized) GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
  // A million vertices with four entries each: about 150 MB of scene.
  const std::string Scene = Repeated("four.txt", "%0#0#0#0#0#4#0#0#0#0#0#0#0#0#", 1000000);
  const int Null = ::open("/dev/null", O_WRONLY);
  // The limit is 150 MiB of address space, which the program's code and libraries share with the
  // text and the scene. An allocation beyond it fails inside the program and can be reported,
  // whereas a real shortage of memory often ends a process by a signal.
  const TProcessRun Step =
      RunProgram({"step", Scene, "--steps", "0"}, Null, [] { SetLimit(RLIMIT_AS, rlim_t(150) << 20); });
  ::close(Null);
  EXPECT_TRUE(Step.Exited) << "ended by signal " << Step.Status;
  EXPECT_EQ(Step.Err, "massspring-sim: Súbor „" + Scene + "“ sa nedá načítať: nedostatok pamäte.\n");
}

// ---- Names -----------------------------------------------------------------

TEST_F(ToolLimits, AFileNameWithALineBreakStaysOnTheMessagesOneLine) {
  const std::string Broken = File("zlý\nsúbor.txt", "%1#x#\r\n");
  const std::string Shown = Path("zlý\\x0Asúbor.txt");
  const struct {
    std::vector<std::string> Arguments;
    std::string Err;
  } Cases[] = {
      {{"step", Path("chýba\n.txt")},
       "massspring-sim: Súbor „" + Path("chýba\\x0A.txt") +
           "“ sa nedá otvoriť: súbor alebo priečinok neexistuje.\n"},
      {{"step", Broken},
       "massspring-sim: " + Shown +
           ": nie je súbor scény. Záznam vrcholu 0, pole Y (znak 4): „x“ nie je platné reálne číslo.\n"},
      {{"render", File("ok.txt", "%1#1#1#0#0#0#"), "--out", Path("no\rfolder/x.png"), "--size", "10x10"},
       "massspring-sim: Súbor „" + Path("no\\x0Dfolder/x.png") +
           "“ sa nedá zapísať: súbor alebo priečinok neexistuje.\n"},
  };
  for (const auto& Case : Cases) {
    const TRun Result = Run(Case.Arguments);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, Case.Err);
  }
}

// ---- Targets of a write ----------------------------------------------------

TEST_F(ToolLimits, AReadOnlyPictureOrALoopOfLinksIsNotReplaced) {
  const std::string Scene = File("scene.txt", "%1#1#1#0#0#0#");
  const std::string Frozen = File("frozen.png", "old");
  // Replacing a file by renaming needs rights to the folder only, so a read-only target stays only
  // if the file's own permissions are looked at.
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(Frozen), QFile::ReadOwner | QFile::ReadGroup));
  // Each link leads to the other by a name relative to its folder, so following them never reaches
  // a file.
  ASSERT_EQ(::symlink("loop-b.png", Path("loop-a.png").c_str()), 0);
  ASSERT_EQ(::symlink("loop-a.png", Path("loop-b.png").c_str()), 0);
  const QStringList Before = Entries();
  const struct {
    std::string Out;
    const char* Cause;
  } Cases[] = {
      {Frozen, "súbor je len na čítanie"},
      {Path("loop-a.png"), "príliš veľa symbolických odkazov za sebou"},
  };
  for (const auto& Case : Cases)
    for (const std::vector<std::string>& Arguments :
         {std::vector<std::string>{"render", Scene, "--out", Case.Out, "--size", "10x10"},
          std::vector<std::string>{"animate", Scene, "--out", Case.Out, "--size", "10x10", "--steps", "1"}}) {
      const TRun Result = Run(Arguments);
      EXPECT_EQ(Result.Status, 1);
      EXPECT_EQ(Result.Err,
                "massspring-sim: Súbor „" + Case.Out + "“ sa nedá zapísať: " + Case.Cause + ".\n");
    }
  EXPECT_EQ(Entries(), Before);
  std::ifstream Kept(Frozen);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Kept), {}), "old");
}

// ---- Pictures --------------------------------------------------------------

TEST_F(ToolLimits, ADrawnPictureIsAtMost16384PixelsASideAnd64MegapixelsInAll) {
  const std::string Scene = File("scene.txt", "%1#1#1#0#0#0#");
  const std::string Refused =
      "massspring-sim: --size: obrázok môže mať najviac 16384 pixelov na stranu a najviac 67 108 864 pixelov "
      "(napríklad 8192x8192)\n";
  // The sizes lie close on both sides of the limits: 8192x8192 is exactly 67108864 pixels, and one
  // more row makes 67117056. 16383x4097 keeps within the longest side of a WebP animation and is
  // refused for its 67121151 pixels in all.
  const struct {
    std::vector<std::string> Arguments;
    bool Accepted;
  } Cases[] = {
      {{"render", Scene, "--out", Path("a.png"), "--size", "16384x1"}, true},
      {{"render", Scene, "--out", Path("b.png"), "--size", "1x16384"}, true},
      {{"step", Scene, "--draw", "--steps", "0", "--size", "8192x8192"}, true},
      {{"render", Scene, "--out", Path("c.png"), "--size", "16385x1"}, false},
      {{"render", Scene, "--out", Path("d.png"), "--size", "8192x8193"}, false},
      {{"render", Scene, "--out", Path("e.png"), "--size", "32768x32768"}, false},
      {{"step", Scene, "--draw", "--size", "16384x4097"}, false},
      {{"animate", Scene, "--out", Path("f.webp"), "--size", "16383x4097"}, false},
      // Without a picture the size only places the walls.
      {{"step", Scene, "--steps", "0", "--size", "32768x32768"}, true},
  };
  for (const auto& Case : Cases) {
    const TRun Result = Run(Case.Arguments);
    // The size is the last argument of every case, so back() names the case that failed.
    EXPECT_EQ(Result.Status, Case.Accepted ? 0 : 1) << Case.Arguments.back() << ": " << Result.Err;
    if (!Case.Accepted) {
      EXPECT_EQ(Result.Err, Refused);
    }
  }
}

// ---- Progress --------------------------------------------------------------

TEST(TerminalProgress, ShowsNothingForHalfASecondThenTheShareAndTheTimeLeft) {
  std::ostringstream Out;
  {
    // The inner block ends the object's life before the text is looked at again, because the
    // destructor writes the closing line break.
    TTerminalProgress Progress(Out, "načítanie");
    Progress.Report(10, 100);
    EXPECT_EQ(Out.str(), "") << "quick work shows nothing";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Progress.Report(40, 100);
    const std::string Shown = Out.str();
    // 40 of 100 fills 12 of the 30 places. After about 0.6 s the remaining 60 % should take 0.6 x
    // 60 / 40 = 0.9 s, shown as 0:01. The leading "\r" takes the cursor back, so that a later
    // report overwrites this one.
    EXPECT_EQ(Shown.rfind("\r[############..................] načítanie 40 %, zostáva 0:01", 0), 0u) << Shown;
  }
  EXPECT_EQ(Out.str().back(), '\n') << "the line is ended";

  // Without a line shown there is none to end, so the destructor must write nothing.
  std::ostringstream Quick;
  { TTerminalProgress Progress(Quick, "zápis"); }
  EXPECT_EQ(Quick.str(), "");
  // With nothing done there is no speed to reckon from, hence the "?". Half done after 2 s leaves
  // another 2 s and fills 15 of the 30 places.
  const struct {
    double Done, Elapsed;
    const char* Line;
  } Cases[] = {
      {0, 0.6, "[..............................] zápis 0 %, zostáva ?"},
      {0.5, 2, "[###############...............] zápis 50 %, zostáva 0:02"},
      {1, 9, "[##############################] zápis 100 %, zostáva 0:00"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TTerminalProgress::Line("zápis", Case.Done, Case.Elapsed), Case.Line);
}

// The progress lines with the quiet half second before the first taken
// away, for as long as it lives.
struct TNoQuietTime {
  std::chrono::milliseconds Was = TTerminalProgress::QuietTime;
  TNoQuietTime() { TTerminalProgress::QuietTime = std::chrono::milliseconds(0); }
  ~TNoQuietTime() { TTerminalProgress::QuietTime = Was; }
  TNoQuietTime(const TNoQuietTime&) = delete;
  TNoQuietTime& operator=(const TNoQuietTime&) = delete;
};

TEST_F(ToolLimits, ALongLoadAndSaveShowTheirProgressOnATerminalOnly) {
  // 100,000 vertices and 400,000 entries of long numbers, 21 MB, with the
  // quiet half second before the first line taken away: a fast machine
  // reads even 240 MB in less.
  const std::string Long = "-1.23456789012345E-100#";
  std::string Vertex = "%" + Long + Long + "1.23456789012345#" + Long + Long + "4#";
  for (int K = 0; K < 4; ++K) Vertex += "0#" + Long;
  const std::string Scene = Repeated("long.txt", Vertex, 100000);
  const TNoQuietTime Quiet;
  const TRun Terminal = Run({"step", Scene, "--steps", "0"}, true);
  ASSERT_EQ(Terminal.Status, 0) << Terminal.Err;
  EXPECT_NE(Terminal.Err.find("] načítanie "), std::string::npos) << Terminal.Err.substr(0, 200);
  EXPECT_EQ(Terminal.Err.back(), '\n');
  const TRun Piped = Run({"step", Scene, "--steps", "0"}, false);
  EXPECT_EQ(Piped.Err, "");
  EXPECT_EQ(Piped.Out, Terminal.Out);
}

// A trace's steps show as a progress line too, on a terminal only; the
// rows are the same.
TEST_F(ToolLimits, ATraceShowsItsProgressOnATerminalOnly) {
  const std::string Scene = Repeated("chain.txt", "%100#100#1#0#0#0#", 50);
  const TNoQuietTime Quiet;
  const TRun Terminal = Run({"trace", Scene, "--steps", "3000", "--every", "100"}, true);
  ASSERT_EQ(Terminal.Status, 0) << Terminal.Err;
  EXPECT_NE(Terminal.Err.find("] stopa "), std::string::npos) << Terminal.Err.substr(0, 200);
  EXPECT_EQ(Terminal.Err.back(), '\n');
  const TRun Piped = Run({"trace", Scene, "--steps", "3000", "--every", "100"}, false);
  EXPECT_EQ(Piped.Err, "");
  EXPECT_EQ(Piped.Out, Terminal.Out);
  EXPECT_EQ(std::count(Piped.Out.begin(), Piped.Out.end(), '\n'), 1 + 31 * 50);
}
