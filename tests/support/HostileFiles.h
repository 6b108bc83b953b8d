#pragma once
// Files that are not what a reader expects, and places where writing fails,
// made for the tests of every program that reads or writes files: a named
// pipe, a listening socket, a sparse file beyond a size limit, a UTF-16
// text, and a small file system of its own that fills up.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

// A named pipe: opening it to read waits for a writer, to write for a reader.
testing::AssertionResult MakeNamedPipe(const QString& FileName);

// A file of Size bytes that begins with Start and takes no room on the disk
// beyond it (sparse), while reading it would take all Size bytes.
testing::AssertionResult MakeSparseFile(const QString& FileName, std::int64_t Size,
                                        const std::string& Start = {});

// The scene text "%1#" in UTF-16, little endian, after its byte order mark.
QByteArray Utf16SceneBytes();
testing::AssertionResult MakeUtf16File(const QString& FileName);

// Everything in the folder, hidden files included, by name.
QStringList EntriesOf(const QString& Folder);

// A Unix socket listening at a name in the file system while the object lives.
class TListeningSocket {
 public:
  TListeningSocket() = default;
  TListeningSocket(const TListeningSocket&) = delete;
  TListeningSocket& operator=(const TListeningSocket&) = delete;
  ~TListeningSocket();
  testing::AssertionResult Listen(const QString& FileName);

 private:
  int FSocket = -1;
};

// A tmpfs of Size ("16k", "64k") mounted on a new folder at Point while the
// object lives: writing more than it holds fails for want of room, and
// remounted read-only it refuses every write. Mounting needs root; where it
// cannot be had, Missing says why (the test skips itself with that reason):
//
//   const TSmallFileSystem Small(Path("small"), "64k");
//   if (!Small.Missing().empty()) GTEST_SKIP() << Small.Missing();
class TSmallFileSystem {
 public:
  TSmallFileSystem(const QString& Point, const char* Size);
  TSmallFileSystem(const TSmallFileSystem&) = delete;
  TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;
  ~TSmallFileSystem();

  const std::string& Missing() const { return FMissing; }
  const QString& Path() const { return FPoint; }
  testing::AssertionResult MakeReadOnly() const;

 private:
  QString FPoint;
  std::string FMissing;
  bool FMounted = false;
};
