// Hostile and unlucky scene files: things that are not regular files, files
// beyond the size limit, other encodings, and writes that fail for a real
// cause (a full or read-only file system, a size limit, a missing folder).
// A read that would block or run without end fails the test by its timeout.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <csignal>

#include "CaseName.h"
#include "FileFolderTest.h"
#include "HostileFiles.h"
#include "scene/SceneFile.h"

namespace {

using namespace std::string_literals;

class SceneFileFaults : public TFileFolderTest {};

}  // namespace

// ---- What may be opened ----------------------------------------------------

TEST_F(SceneFileFaults, WhatIsNotARegularFileIsRefusedAtOnceNamingWhatItIs) {
  // Nothing opens the other end of this pipe, so a plain blocking open for reading would hang
  // here.
  ASSERT_TRUE(MakeNamedPipe(Path("pipe.txt")));
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.txt"));
  TListeningSocket Socket;
  ASSERT_TRUE(Socket.Listen(Path("socket.txt")));
  // A link is judged by what it leads to, so this one has to be refused as a pipe.
  ASSERT_TRUE(QFile::link(Path("pipe.txt"), Path("link-to-pipe.txt")));
  // Kind is a part of the expected message, not the whole of it; the row for the link checks a
  // shorter piece.
  const struct {
    QString File;
    const char* Kind;
  } Cases[] = {
      {Path("pipe.txt"), "je to pomenovaná rúra, nie obyčajný súbor"},  // would wait for a writer
      {Path("link-to-pipe.txt"), "je to pomenovaná rúra"},
      {"/dev/zero", "je to znakové zariadenie, nie obyčajný súbor"},  // would grow without end
      {Path("folder.txt"), "je to priečinok, nie obyčajný súbor"},
      {Path("socket.txt"), "je to soket, nie obyčajný súbor"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File.toStdString());
    const std::string Message = ErrorOf([&] { ReadSceneFile(Case.File); });
    ExpectNamesFile(Message, Case.File, "sa nedá otvoriť");
    EXPECT_NE(Message.find(Case.Kind), std::string::npos) << Message;
  }
}

TEST_F(SceneFileFaults, AFileBeyondTheLimitIsRefusedWithItsSizeBeforeItIsRead) {
  // Sparse: it takes no room on the disk, but reading it would take 256 MiB.
  const QString Huge = Path("huge.txt");
  // One byte over the limit: 256 · 1024 · 1024 + 1 = 268,435,457. The file begins with a
  // well-formed record, so the size is what must cause the refusal, not the first bytes.
  ASSERT_TRUE(MakeSparseFile(Huge, kMaxSceneFileBytes + 1, "%1#2#1#0#0#0#"));
  const std::string Message = ErrorOf([&] { ReadSceneFile(Huge); });
  ExpectNamesFile(Message, Huge, "sa nedá načítať");
  EXPECT_NE(Message.find("má 268 435 457 bajtov, najviac sa načíta 268 435 456 bajtov (256 MiB)"),
            std::string::npos)
      << Message;
}

// An empty Text stands for a refusal, so a file that reads successfully as an empty text cannot be
// expressed as a case here.
struct TEncodingCase {
  const char* Name;
  std::string Bytes;
  std::string Text;  // empty when refused
};

class SceneFileEncoding : public SceneFileFaults, public testing::WithParamInterface<TEncodingCase> {};

// A case with a Text must read as exactly that and ends there. The others must fail with a message
// that names the file and the encoding.
TEST_P(SceneFileEncoding, AUtf8MarkIsSkippedAndUtf16IsRefused) {
  const QString File = Path("scene.txt");
  Put(File, GetParam().Bytes);
  if (!GetParam().Text.empty()) {
    EXPECT_EQ(ReadSceneFile(File), GetParam().Text);
    return;
  }
  const std::string Message = ErrorOf([&] { ReadSceneFile(File); });
  ExpectNamesFile(Message, File, "sa nedá načítať");
  EXPECT_NE(Message.find("UTF-16"), std::string::npos) << Message;
}

// The s suffix keeps the zero bytes: without it the string would end at the first one. An octal
// escape takes at most three digits, so \0001 is a zero byte followed by the character 1, and
// "%\0001\0#\0"s is the six bytes of "%1#" in little-endian UTF-16.
INSTANTIATE_TEST_SUITE_P(Marks, SceneFileEncoding,
                         testing::Values(TEncodingCase{"Utf8Mark", "\xEF\xBB\xBF%1#2#0#0#0#0#\r\n",
                                                       "%1#2#0#0#0#0#"},
                                         TEncodingCase{"Utf8MarkBeforeALineBreak",
                                                       "\xEF\xBB\xBF\r\n%1#2#0#0#0#0#", "%1#2#0#0#0#0#"},
                                         TEncodingCase{"Utf8MarkLaterIsKept", "%1#\xEF\xBB\xBF",
                                                       "%1#\xEF\xBB\xBF"},  // the field fails to convert
                                         TEncodingCase{"Utf16LittleEndianMark", "\xFF\xFE%\0001\0#\0"s, ""},
                                         TEncodingCase{"Utf16BigEndianMark", "\xFE\xFF\0%\0001\0#"s, ""},
                                         TEncodingCase{"Utf16LittleEndianWithoutMark", "%\0001\0#\0"s, ""},
                                         TEncodingCase{"Utf16BigEndianWithoutMark", "\0%\0001\0#"s, ""}),
                         TCaseName());

// ---- Why a write failed ----------------------------------------------------

TEST_F(SceneFileFaults, AFailedWriteNamesItsCauseAndLeavesNothingBehind) {
  // Each target below needs its own obstacle. The folder is given a file so that the end of the
  // test can show it was not emptied or replaced, and the regular file "plain" later stands where
  // a path needs a folder.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.txt"));
  Put(Path("folder.txt/inside.txt"), "old");
  ASSERT_TRUE(MakeNamedPipe(Path("pipe.txt")));
  Put(Path("plain"), "");
  const struct {
    QString File;
    const char* Cause;
  } Cases[] = {
      {Path("chýba/scene.txt"), "súbor alebo priečinok neexistuje"},
      {Path("plain/scene.txt"), "časť cesty nie je priečinok"},
      {Path("folder.txt"), "je to priečinok, nie obyčajný súbor"},
      {Path("pipe.txt"), "je to pomenovaná rúra, nie obyčajný súbor"},  // writing would wait for a reader
      {Path(std::string(300, 'n').c_str()), "názov je príliš dlhý"},
  };
  // Taken after the obstacles are set up and before the first write, so a later difference can
  // come only from the failed writes.
  const QStringList Before = Entries();
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Cause);
    const std::string Message = ErrorOf([&] { WriteSceneFile(Case.File, "%1#2#0#0#0#0#"); });
    ExpectNamesFile(Message, Case.File, "sa nedá zapísať");
    EXPECT_NE(Message.find(Case.Cause), std::string::npos) << Message;
  }
  EXPECT_EQ(Entries(), Before);  // no half-written file left beside any of them
  // A save that swapped the folder for a file, or cleared it first, would lose this.
  EXPECT_EQ(Get(Path("folder.txt/inside.txt")), "old");
}

TEST_F(SceneFileFaults, ASizeLimitIsNamedAsTheCause) {
  // The file size limit of the process stops a write for any user.
  const QString Target = Path("scene.txt");
  Put(Target, "old scene\r\n");
  // The text of 100,000 characters is far over the limit of 64, so the write breaks off. The old
  // content must survive, which means the target itself may not be shortened or overwritten before
  // the new text is complete.
  const std::string Message =
      ErrorUnderSizeLimit(64, [&] { WriteSceneFile(Target, std::string(100000, '5')); });
  ExpectNamesFile(Message, Target, "sa nedá zapísať");
  EXPECT_NE(Message.find("súbor by bol väčší, ako sa dovoľuje"), std::string::npos) << Message;
  EXPECT_EQ(Get(Target), "old scene\r\n");
  EXPECT_EQ(Entries(), QStringList({"scene.txt"}));
}

TEST_F(SceneFileFaults, AFullFileSystemIsNamedAsTheCauseAndTheOldFileStays) {
  const TSmallFileSystem FileSystem(Path("small"), "64k");
  // Where the small file system cannot be set up, the test is skipped with the reason instead of
  // failing.
  if (!FileSystem.Missing().empty()) GTEST_SKIP() << FileSystem.Missing();
  const QString Small = FileSystem.Path();
  const QString Target = Small + "/scene.txt";
  Put(Target, "old scene\r\n");
  // 1 << 20 is 1,048,576 characters, sixteen times the 64k of the file system, so the space is
  // sure to run out during the write.
  const std::string Message = ErrorOf([&] { WriteSceneFile(Target, std::string(1 << 20, '5')); });
  ExpectNamesFile(Message, Target, "sa nedá zapísať");
  EXPECT_NE(Message.find("na disku už nie je miesto"), std::string::npos) << Message;
  EXPECT_EQ(Get(Target), "old scene\r\n");
  // Looks inside the small file system, because the new copy is made beside its target: a rename
  // can replace a file in one step only within a single file system.
  EXPECT_EQ(EntriesOf(Small), QStringList({"scene.txt"})) << "the half-written copy is removed";
  // A text that fits still goes in.
  WriteSceneFile(Target, "%1#2#0#0#0#0#");
  // The save adds the line end itself, so the file is two bytes longer than the text passed in.
  EXPECT_EQ(Get(Target), "%1#2#0#0#0#0#\r\n");
}

TEST_F(SceneFileFaults, AReadOnlyFileSystemIsNamedAsTheCause) {
  const TSmallFileSystem FileSystem(Path("frozen"), "64k");
  if (!FileSystem.Missing().empty()) GTEST_SKIP() << FileSystem.Missing();
  const QString Frozen = FileSystem.Path();
  const QString Target = Frozen + "/scene.txt";
  // Has to come before the switch to read-only, after which the file could no longer be created.
  Put(Target, "old scene\r\n");
  ASSERT_TRUE(FileSystem.MakeReadOnly());
  // One target exists and the other does not; both must report the file system as the cause, not a
  // missing file.
  for (const QString& File : {Target, Frozen + "/new.txt"}) {
    const std::string Message = ErrorOf([&] { WriteSceneFile(File, "%1#2#0#0#0#0#"); });
    ExpectNamesFile(Message, File, "sa nedá zapísať");
    EXPECT_NE(Message.find("súborový systém je len na čítanie"), std::string::npos) << Message;
  }
  EXPECT_EQ(Get(Target), "old scene\r\n");
  EXPECT_EQ(EntriesOf(Frozen), QStringList({"scene.txt"}));
}

TEST_F(SceneFileFaults, AFolderWithoutWritePermissionIsNamedAsTheCause) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const QString Target = Path("scene.txt");
  Put(Target, "old scene\r\n");
  // Reading and entering stay allowed, but no entry can be added to the folder. The old file keeps
  // its own permissions, so the failure comes from the folder alone.
  ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  const std::string Message = ErrorOf([&] { WriteSceneFile(Target, "new"); });
  // Restored before the checks, so that a failing check cannot leave the folder locked and its
  // contents impossible to delete.
  QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ExpectNamesFile(Message, Target, "sa nedá zapísať");
  EXPECT_NE(Message.find("chýba oprávnenie"), std::string::npos) << Message;
  EXPECT_EQ(Get(Target), "old scene\r\n");
}

TEST_F(SceneFileFaults, ASaveThroughALinkReplacesTheFileItNamesAndKeepsItsPermissions) {
  const QString Real = Path("real.txt");
  Put(Real, "old scene\r\n");
  // A mode that a newly created file would not normally have: mkstemp gives 0600 and the common
  // umask 022 leads to 0644. The check below can thus tell kept permissions from default ones.
  ASSERT_EQ(::chmod(QFile::encodeName(Real).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(Real, Path("link.txt")));
  WriteSceneFile(Path("link.txt"), "%1#2#0#0#0#0#");
  // Renaming the new file onto the link's own name would turn the link into a regular file and
  // leave real.txt with the old text.
  EXPECT_TRUE(QFileInfo(Path("link.txt")).isSymLink());
  EXPECT_EQ(Get(Real), "%1#2#0#0#0#0#\r\n");
  struct stat Info {};
  ASSERT_EQ(::stat(QFile::encodeName(Real).constData(), &Info), 0);
  // The mask strips the file type bits from st_mode and leaves the permission bits with setuid,
  // setgid and sticky.
  EXPECT_EQ(Info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), QStringList({"link.txt", "real.txt"}));
}

// ---- The flush to the disk -------------------------------------------------
//
// The test program is linked with fsync wrapped (-Wl,--wrap=fsync): the
// save's own call comes here, where it can fail as a failing disk makes it
// fail, or end the process as a kill in the middle of a save would.

namespace {

// Chooses what the wrapped fsync does. The tests set Flush before a save, and the wrapper reads it
// during that save.
enum class TFlush { Pass, FailWithIoError, KillTheProcess };
TFlush Flush = TFlush::Pass;
// What the target held when the new content was flushed.
std::string TargetAtFlush;
// While this is empty the wrapper does not look at a target, and TargetAtFlush keeps its last
// value.
QString FlushTarget;

}  // namespace

// With --wrap the linker sends undefined references to fsync to __wrap_fsync, and those to
// __real_fsync to the genuine function. Both need C linkage, since a mangled C++ name would not
// match. Calls made inside a shared library are not redirected.
extern "C" int __real_fsync(int Fd);
extern "C" int __wrap_fsync(int Fd) {
  // The target is read before the chosen outcome is carried out, so the record is made for a
  // failing flush as well.
  if (!FlushTarget.isEmpty()) {
    QFile Target(FlushTarget);
    TargetAtFlush = Target.open(QIODevice::ReadOnly) ? Target.readAll().toStdString() : "<missing>";
  }
  switch (Flush) {
    case TFlush::Pass:
      break;
    case TFlush::FailWithIoError:
      // Behaves like the real call on a failing device: -1 with the cause in errno. The cause must
      // be set here because the real fsync is not called on this path.
      errno = EIO;
      return -1;
    // SIGKILL cannot be caught, so neither destructors nor the save's own clean-up run, and
    // whatever is on the disk at this moment stays.
    case TFlush::KillTheProcess:
      ::kill(::getpid(), SIGKILL);
      break;
  }
  return __real_fsync(Fd);
}

namespace {

class SceneFileFlush : public SceneFileFaults {
 protected:
  // Both settings are globals that outlive a test. Resetting them here works even when an ASSERT
  // leaves the test body early; otherwise the next save in this process would fail or be killed.
  void TearDown() override {
    Flush = TFlush::Pass;
    FlushTarget.clear();
  }
};

}  // namespace

TEST_F(SceneFileFlush, TheNewContentIsOnTheDiskBeforeItTakesTheTargetsPlace) {
  const QString Target = Path("scene.txt");
  Put(Target, "old scene\r\n");
  FlushTarget = Target;
  // Stays in place if the save never calls fsync, so a missing flush fails the check below just as
  // a late one does.
  TargetAtFlush = "<not flushed>";
  WriteSceneFile(Target, "%1#2#0#0#0#0#");
  // The old text was still under the target's name at the flush, so the replacement came
  // afterwards. With the opposite order a power cut could leave the name pointing to content that
  // never reached the disk.
  EXPECT_EQ(TargetAtFlush, "old scene\r\n");
  EXPECT_EQ(Get(Target), "%1#2#0#0#0#0#\r\n");
}

TEST_F(SceneFileFlush, AFailedFlushIsReportedAndLeavesTheOldFile) {
  const QString Target = Path("scene.txt");
  Put(Target, "old scene\r\n");
  Flush = TFlush::FailWithIoError;
  // The new text has been written by the time the flush fails, so the save has to discard a
  // complete copy, not just a partial one.
  const std::string Message = ErrorOf([&] { WriteSceneFile(Target, "%1#2#0#0#0#0#"); });
  EXPECT_EQ(Message,
            "Súbor „" + Target.toStdString() + "“ sa nedá zapísať: chyba vstupu a výstupu na zariadení.");
  EXPECT_EQ(Get(Target), "old scene\r\n");
  EXPECT_EQ(Entries(), QStringList{"scene.txt"});
}

TEST_F(SceneFileFlush, ASaveKilledOnTheWayLeavesANamedTemporaryFileThatTheNextSaveRemoves) {
  const QString Target = Path("scene.txt");
  Put(Target, "old scene\r\n");
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  // The child works on its own copy of the memory after fork, so setting Flush here does not touch
  // the parent, whose later save still flushes normally. The child must end inside this block, or
  // it would carry on with the checks and the remaining tests.
  if (Child == 0) {
    Flush = TFlush::KillTheProcess;
    WriteSceneFile(Target, "%1#2#0#0#0#0#");
    ::_exit(0);  // not reached
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  // Makes sure the child really died inside the flush. A normal exit would mean that the save went
  // through without calling the wrapper.
  ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL);
  EXPECT_EQ(Get(Target), "old scene\r\n");
  const QStringList Left = Entries();
  ASSERT_EQ(Left.size(), 2) << Left.join(' ').toStdString();
  // The leading dot sorts the temporary file ahead of scene.txt, which is why it is entry 0.
  EXPECT_TRUE(Left[0].startsWith(".scene.txt.massspring-")) << Left[0].toStdString();
  // Six further characters follow the fixed part of the name.
  EXPECT_EQ(Left[0].size(), QString(".scene.txt.massspring-").size() + 6);
  // The copy is complete, line end included, because the kill came at the flush, after the writing
  // was done.
  EXPECT_EQ(Get(Path(Left[0].toUtf8().constData())), "%1#2#0#0#0#0#\r\n");
  // This save runs in the parent and must clear away a leftover that another process made, as well
  // as write its own text.
  WriteSceneFile(Target, "%3#4#0#0#0#0#");
  EXPECT_EQ(Entries(), QStringList{"scene.txt"});
  EXPECT_EQ(Get(Target), "%3#4#0#0#0#0#\r\n");
}
