// Whole files read and written at once: the reader's limit is the caller's,
// what is not a regular file is refused before it is opened, and a write
// puts exactly its bytes in place. (Scene files, which are read and written
// with these, have their own tests beside the scene.)
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "FileFolderTest.h"
#include "HostileFiles.h"
#include "platform/core/Progress.h"
#include "platform/qt/TextFile.h"

namespace {

class TextFileTest : public TFileFolderTest {};

using namespace std::string_literals;

TEST_F(TextFileTest, ReadsAFileUpToTheCallersLimitAndRefusesOneByteMore) {
  Put(Path("ten.bin"), "0123\r\n\x1A\0\xFF\n"s);
  EXPECT_EQ(ReadWholeFile(Path("ten.bin"), 10), "0123\r\n\x1A\0\xFF\n"s);
  const std::string Message = ErrorOf([&] { ReadWholeFile(Path("ten.bin"), 9); });
  ExpectNamesFile(Message, Path("ten.bin"), "sa nedá načítať");
  EXPECT_EQ(Message.substr(Message.find(": ")), ": má 10 bajtov, najviac sa načíta 9 bajtov.");
  // A limit of whole MiB is named in them too; the sizes have spaces between thousands.
  ASSERT_TRUE(MakeSparseFile(Path("big.bin"), (1 << 20) + 1));
  EXPECT_NE(ErrorOf([&] {
              ReadWholeFile(Path("big.bin"), 1 << 20);
            }).find(": má 1 048 577 bajtov, najviac sa načíta 1 048 576 bajtov (1 MiB)."),
            std::string::npos);
}

TEST_F(TextFileTest, ReadingWhatIsNotARegularFileIsRefusedBeforeItIsOpened) {
  ASSERT_TRUE(MakeNamedPipe(Path("pipe")));  // opening it would wait for a writer
  for (const QString& File : {Path("pipe"), Dir.path(), QString("/dev/zero")}) {
    SCOPED_TRACE(File.toStdString());
    const std::string Message = ErrorOf([&] { ReadWholeFile(File, 100); });
    ExpectNamesFile(Message, File, "sa nedá otvoriť");
    EXPECT_NE(Message.find(", nie obyčajný súbor."), std::string::npos) << Message;
  }
}

TEST_F(TextFileTest, WritesThePiecesOneAfterTheOtherAndReplacesTheWholeFile) {
  WriteWholeFile(Path("out.bin"), {"ab"s, ""s, "\0\r\n"s});
  EXPECT_EQ(Get(Path("out.bin")), "ab\0\r\n"s);
  WriteWholeFile(Path("out.bin"), QByteArray("x"));
  EXPECT_EQ(Get(Path("out.bin")), "x");
  EXPECT_EQ(Entries(), QStringList({"out.bin"}));
}

TEST_F(TextFileTest, AReadTellsHowFarItHasGotAndMemoryRunningOutNamesTheFile) {
  ASSERT_TRUE(MakeSparseFile(Path("big.bin"), 20 << 20));
  struct TRecorded : TProgress {
    void Report(std::int64_t Done, std::int64_t Total) override {
      Reports.push_back(Done);
      EXPECT_EQ(Total, 20 << 20);
      if (Fail) throw std::bad_alloc();
    }
    std::vector<std::int64_t> Reports;
    bool Fail = false;
  } Progress;
  EXPECT_EQ(ReadWholeFile(Path("big.bin"), 32 << 20, &Progress).size(), std::size_t(20) << 20);
  ASSERT_GE(Progress.Reports.size(), 2u);
  EXPECT_EQ(Progress.Reports.back(), 20 << 20);
  // Memory running out while the file is read is a failure of the file.
  Progress.Fail = true;
  const std::string Message = ErrorOf([&] { ReadWholeFile(Path("big.bin"), 32 << 20, &Progress); });
  EXPECT_EQ(Message, "Súbor „" + Path("big.bin").toStdString() + "“ sa nedá načítať: nedostatok pamäte.");
}

TEST_F(TextFileTest, AFileNameIsShownOnOneLineWithEveryByteVisible) {
  const QString Broken = Path("riadok\nďalší\x01.txt");
  const std::string Message = ErrorOf([&] { ReadWholeFile(Broken, 100); });
  EXPECT_EQ(Message, "Súbor „" + Dir.path().toStdString() +
                         "/riadok\\x0Aďalší\\x01.txt“ sa nedá otvoriť: súbor alebo priečinok neexistuje.");
  // An ordinary name is shown as it is.
  EXPECT_EQ(FileNameText(Path("scéna 1.txt")), Path("scéna 1.txt").toStdString());
}

// ---- Where a save goes -----------------------------------------------------

TEST_F(TextFileTest, ASaveFollowsAChainOfLinksToItsEndAndKeepsEveryLink) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir("sub"));
  Put(Path("sub/real.txt"), "old");
  // A relative link is taken from its own folder, not from where the save runs.
  ASSERT_EQ(::symlink("real.txt", QFile::encodeName(Path("sub/inner")).constData()), 0);
  ASSERT_EQ(::symlink("sub/inner", QFile::encodeName(Path("outer")).constData()), 0);
  WriteWholeFile(Path("outer"), QByteArray("new"));
  EXPECT_EQ(Get(Path("sub/real.txt")), "new");
  EXPECT_TRUE(QFileInfo(Path("outer")).isSymLink());
  EXPECT_TRUE(QFileInfo(Path("sub/inner")).isSymLink());
  // A chain that ends at no file makes the file its last link names.
  ASSERT_EQ(::symlink("sub/gone.txt", QFile::encodeName(Path("dangling")).constData()), 0);
  WriteWholeFile(Path("dangling"), QByteArray("made"));
  EXPECT_EQ(Get(Path("sub/gone.txt")), "made");
  EXPECT_TRUE(QFileInfo(Path("dangling")).isSymLink());
}

TEST_F(TextFileTest, ALoopOfLinksIsRefusedForASaveAsForALoad) {
  ASSERT_EQ(::symlink("b", QFile::encodeName(Path("a")).constData()), 0);
  ASSERT_EQ(::symlink("a", QFile::encodeName(Path("b")).constData()), 0);
  const QStringList Before = Entries();
  const std::string Saving = ErrorOf([&] { WriteWholeFile(Path("a"), QByteArray("x")); });
  ExpectNamesFile(Saving, Path("a"), "sa nedá zapísať");
  EXPECT_NE(Saving.find("príliš veľa symbolických odkazov za sebou"), std::string::npos) << Saving;
  const std::string Loading = ErrorOf([&] { ReadWholeFile(Path("a"), 100); });
  EXPECT_NE(Loading.find("príliš veľa symbolických odkazov za sebou"), std::string::npos) << Loading;
  EXPECT_EQ(Entries(), Before);
  EXPECT_TRUE(QFileInfo(Path("a")).isSymLink()) << "the first link is not replaced by a file";
}

TEST_F(TextFileTest, AReadOnlyFileIsNotReplacedUnlessTheCallerSaysSo) {
  // No write permission for anyone: read-only for root too.
  const QString Target = Path("frozen.txt");
  Put(Target, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(Target).constData(), 0444), 0);
  EXPECT_TRUE(IsReadOnlyFile(Target));
  for (const auto& Write : {std::function<void()>([&] { WriteWholeFile(Target, QByteArray("new")); }),
                            std::function<void()>([&] { CheckWritableFile(Target); })}) {
    const std::string Message = ErrorOf(Write);
    EXPECT_EQ(Message, "Súbor „" + Target.toStdString() + "“ sa nedá zapísať: súbor je len na čítanie.");
  }
  EXPECT_EQ(Get(Target), "old");
  EXPECT_EQ(Entries(), QStringList{"frozen.txt"});
  // Replaced when asked for, and still read-only.
  WriteWholeFile(Target, QByteArray("new"), TReadOnlyFiles::Replace);
  EXPECT_EQ(Get(Target), "new");
  struct stat Info {};
  ASSERT_EQ(::stat(QFile::encodeName(Target).constData(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0444u);
  // A writable file, a missing one and a folder are not read-only files.
  Put(Path("plain.txt"), "");
  EXPECT_FALSE(IsReadOnlyFile(Path("plain.txt")));
  EXPECT_FALSE(IsReadOnlyFile(Path("missing.txt")));
  EXPECT_FALSE(IsReadOnlyFile(Dir.path()));
}

TEST_F(TextFileTest, ASaveRemovesTheTemporaryFileAKilledSaveLeftButNotOneInUse) {
  Put(Path("scene.txt"), "old");
  // Left by a save that was killed: nothing holds its lock.
  Put(Path(".scene.txt.massspring-AbC123"), "half a sce");
  // A save still running holds the lock on its own.
  Put(Path(".scene.txt.massspring-Run789"), "half");
  const int Running = ::open(QFile::encodeName(Path(".scene.txt.massspring-Run789")).constData(), O_RDONLY);
  ASSERT_GE(Running, 0);
  ASSERT_EQ(::flock(Running, LOCK_EX), 0);
  // Not the leftovers of this target's saves.
  Put(Path(".other.txt.massspring-AbC123"), "");
  Put(Path(".scene.txt.massspring-toolong"), "");
  WriteWholeFile(Path("scene.txt"), QByteArray("new"));
  ::close(Running);
  EXPECT_EQ(Get(Path("scene.txt")), "new");
  EXPECT_EQ(Entries(), QStringList({".other.txt.massspring-AbC123", ".scene.txt.massspring-Run789",
                                    ".scene.txt.massspring-toolong", "scene.txt"}));
}

TEST_F(TextFileTest, ANameAsLongAsASystemAllowsIsSavedWithATemporaryFileOfItsBeginning) {
  const std::string Longest(255, 'n');
  WriteWholeFile(Path(Longest.c_str()), QByteArray("new"));
  EXPECT_EQ(Get(Path(Longest.c_str())), "new");
  EXPECT_EQ(Entries(), QStringList{QString::fromStdString(Longest)});
}

// ---- Existence -------------------------------------------------------------

TEST_F(TextFileTest, FileExistsOnlyForRegularFiles) {
  Put(Path("a.txt"), "");
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
  ASSERT_TRUE(QFile::link(Path("a.txt"), Path("link.txt")));
  ASSERT_TRUE(QFile::link(Path("gone.txt"), Path("dangling.txt")));
  EXPECT_TRUE(FileExists(Path("a.txt")));
  EXPECT_TRUE(FileExists(Path("link.txt")));
  EXPECT_FALSE(FileExists(Path("dangling.txt")));
  EXPECT_FALSE(FileExists(Path("folder")));
  EXPECT_FALSE(FileExists(Path("b.txt")));
  EXPECT_FALSE(FileExists(QString()));
}

}  // namespace
