// Whole files read and written at once: the reader's limit is the caller's,
// what is not a regular file is refused before it is opened, and a write
// puts exactly its bytes in place. (Scene files, which are read and written
// with these, have their own tests beside the scene.)
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>

#include "FileFolderTest.h"
#include "HostileFiles.h"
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
