/*
 * Makes awkward files and a file system of limited room through QFile and Linux system calls. The
 * functions and methods that can fail return an assertion result carrying the file's name and a
 * reason, so a test can wrap the call in ASSERT_TRUE. The two classes hold a descriptor and a
 * mount, which their destructors give back.
 */
#include "HostileFiles.h"

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

// Reads errno, so it must be called straight after the failed system call, before another call can
// change it.
testing::AssertionResult SystemFailure(const char* What, const QString& FileName) {
  return testing::AssertionFailure() << What << " " << FileName.toStdString() << ": " << std::strerror(errno);
}

}  // namespace

testing::AssertionResult MakeNamedPipe(const QString& FileName) {
  if (::mkfifo(QFile::encodeName(FileName).constData(), 0600) != 0) return SystemFailure("mkfifo", FileName);
  return testing::AssertionSuccess();
}

testing::AssertionResult MakeSparseFile(const QString& FileName, std::int64_t Size,
                                        const std::string& Start) {
  QFile File(FileName);
  // Start is written first and resize then sets the final length: the stretch after Start is a
  // hole that reads as zeros.
  if (!File.open(QIODevice::WriteOnly) ||
      File.write(Start.data(), qint64(Start.size())) != qint64(Start.size()) || !File.resize(Size))
    return testing::AssertionFailure() << FileName.toStdString() << ": " << File.errorString().toStdString();
  return testing::AssertionSuccess();
}

QByteArray Utf16SceneBytes() {
  // The length is given because the text holds zero bytes: 2 for the mark and 3 x 2 for the
  // characters make 8. The literal is split so that "\0" and "1" are not read as one octal escape.
  return QByteArray(
      "\xFF\xFE%\0"
      "1\0#\0",
      8);
}

testing::AssertionResult MakeUtf16File(const QString& FileName) {
  QFile File(FileName);
  const QByteArray Bytes = Utf16SceneBytes();
  if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size())
    return testing::AssertionFailure() << FileName.toStdString() << ": " << File.errorString().toStdString();
  return testing::AssertionSuccess();
}

QStringList EntriesOf(const QString& Folder) {
  // QDir::System brings in pipes and sockets, which Qt otherwise leaves out on Unix.
  return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TListeningSocket::~TListeningSocket() {
  if (FSocket >= 0) ::close(FSocket);
}

testing::AssertionResult TListeningSocket::Listen(const QString& FileName) {
  FSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (FSocket < 0) return SystemFailure("socket", FileName);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  const QByteArray Path = QFile::encodeName(FileName);
  // An equal length is refused too, so the zeroed Address keeps at least one zero byte after the
  // name.
  if (std::size_t(Path.size()) >= sizeof Address.sun_path)
    return testing::AssertionFailure() << "too long for a socket: " << FileName.toStdString();
  std::memcpy(Address.sun_path, Path.constData(), std::size_t(Path.size()));
  if (::bind(FSocket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0)
    return SystemFailure("bind", FileName);
  return testing::AssertionSuccess();
}

TSmallFileSystem::TSmallFileSystem(const QString& Point, const char* Size) : FPoint(Point) {
  if (!QDir().mkpath(Point)) {
    FMissing = "cannot make the folder " + Point.toStdString();
    return;
  }
  // Being root is needed but not enough: a container may still refuse the mount below, which gives
  // a reason of its own.
  if (::geteuid() != 0) {
    FMissing = "mounting a small file system needs root";
    return;
  }
  const std::string Options = std::string("size=") + Size;
  if (::mount("tmpfs", QFile::encodeName(Point).constData(), "tmpfs", 0, Options.c_str()) != 0) {
    FMissing = std::string("this system does not let even root mount: ") + std::strerror(errno);
    return;
  }
  FMounted = true;
}

TSmallFileSystem::~TSmallFileSystem() {
  // Detaching works even while a file on the mount is still open. The object has to go before the
  // folder around Point is removed, as a mount point in use cannot be deleted.
  if (FMounted) ::umount2(QFile::encodeName(FPoint).constData(), MNT_DETACH);
}

testing::AssertionResult TSmallFileSystem::MakeReadOnly() const {
  if (::mount(nullptr, QFile::encodeName(FPoint).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return SystemFailure("remount read-only", FPoint);
  return testing::AssertionSuccess();
}
