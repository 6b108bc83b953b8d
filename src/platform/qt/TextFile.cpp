#include "platform/qt/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "platform/core/Exceptions.h"
#include "platform/core/SlovakCount.h"
#include "platform/qt/SystemErrorText.h"

void FailOnFile(const QString& FileName, const char* What, const std::string& Reason) {
  throw EInOutError("Súbor „" + QDir::toNativeSeparators(FileName).toStdString() + "“ " + What + ": " +
                    Reason + ".");
}

namespace {

// What a file that is not a regular one is, in the user's words.
std::string KindOf(mode_t Mode) {
  if (S_ISDIR(Mode)) return "priečinok";
  if (S_ISFIFO(Mode)) return "pomenovaná rúra";
  if (S_ISCHR(Mode)) return "znakové zariadenie";
  if (S_ISBLK(Mode)) return "blokové zariadenie";
  if (S_ISSOCK(Mode)) return "soket";
  return "zvláštny súbor";
}

std::string NotRegular(mode_t Mode) { return "je to " + KindOf(Mode) + ", nie obyčajný súbor"; }

// A number of bytes with spaces between thousands.
std::string Bytes(std::int64_t Count) {
  std::string Digits = std::to_string(Count);
  for (int At = int(Digits.size()) - 3; At > 0; At -= 3) Digits.insert(std::size_t(At), " ");
  return Digits + " " + NounForm(Count, NounByte);
}

std::string TooLarge(std::int64_t Size, std::int64_t MaxBytes) {
  constexpr std::int64_t MiB = std::int64_t(1) << 20;
  const std::string InMiB = MaxBytes % MiB == 0 ? " (" + std::to_string(MaxBytes / MiB) + " MiB)" : "";
  return "má " + Bytes(Size) + ", najviac sa načíta " + Bytes(MaxBytes) + InMiB;
}

// Closes a descriptor when it goes out of scope.
class TDescriptor {
 public:
  explicit TDescriptor(int Fd) : FFd(Fd) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  int Get() const { return FFd; }
  // Closes now; the result of close, which a write must check.
  int Close() {
    const int Result = ::close(FFd);
    FFd = -1;
    return Result;
  }

 private:
  int FFd;
};

}  // namespace

std::string ReadWholeFile(const QString& FileName, std::int64_t MaxBytes) {
  const QByteArray Path = QFile::encodeName(FileName);
  const char* const Open = "sa nedá otvoriť";
  // The kind is looked at before the file is opened: opening a named pipe
  // waits for a writer, and a device can be read without end.
  struct stat Info {};
  if (::stat(Path.constData(), &Info) != 0) FailOnFile(FileName, Open, SystemErrorText(errno));
  if (!S_ISREG(Info.st_mode)) FailOnFile(FileName, Open, NotRegular(Info.st_mode));
  if (Info.st_size > MaxBytes) FailOnFile(FileName, "sa nedá načítať", TooLarge(Info.st_size, MaxBytes));

  // Without waiting, in case the name was given to something else meanwhile;
  // what was opened is looked at again.
  TDescriptor File(::open(Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (File.Get() < 0) FailOnFile(FileName, Open, SystemErrorText(errno));
  if (::fstat(File.Get(), &Info) != 0) FailOnFile(FileName, Open, SystemErrorText(errno));
  if (!S_ISREG(Info.st_mode)) FailOnFile(FileName, Open, NotRegular(Info.st_mode));

  // One byte more than the size, so that the end of the file is seen without
  // growing the buffer; a file that grows while it is read is read only up to
  // one byte past the limit.
  std::string Content(std::size_t(Info.st_size) + 1, '\0');
  std::size_t Length = 0;
  for (;;) {
    if (Length == Content.size()) {
      if (std::int64_t(Length) >= MaxBytes + 1) break;
      Content.resize(std::min<std::size_t>(Length * 2 + 4096, std::size_t(MaxBytes) + 1));
    }
    const ssize_t Got = ::read(File.Get(), &Content[Length], Content.size() - Length);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) FailOnFile(FileName, "sa nedá prečítať", SystemErrorText(errno));
    if (Got == 0) break;
    Length += std::size_t(Got);
  }
  if (std::int64_t(Length) > MaxBytes)
    FailOnFile(FileName, "sa nedá načítať", TooLarge(std::int64_t(Length), MaxBytes));
  Content.resize(Length);
  return Content;
}

namespace {

// The file a save replaces: a link is followed to the file it names, so
// that the link stays a link.
QString SaveTarget(const QString& FileName) {
  const QFileInfo Info(FileName);
  if (!Info.isSymLink()) return FileName;
  const QString Resolved = Info.canonicalFilePath();
  return Resolved.isEmpty() ? Info.symLinkTarget() : Resolved;
}

// Writes all of Size bytes; false with errno set when the system refuses.
bool WriteAll(int Fd, const char* Data, std::size_t Size) {
  while (Size > 0) {
    const ssize_t Done = ::write(Fd, Data, Size);
    if (Done < 0 && errno == EINTR) continue;
    if (Done < 0) return false;
    Data += Done;
    Size -= std::size_t(Done);
  }
  return true;
}

// The permission bits a new file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  return 0666 & ~Mask;
}

// Writes the pieces into a file beside the target and puts it in the
// target's place; with Pieces null, only makes and removes that file.
void WriteReplacing(const QString& FileName, const std::initializer_list<std::string_view>* Pieces) {
  const char* const Write = "sa nedá zapísať";
  const QString Target = SaveTarget(FileName);
  const QByteArray TargetPath = QFile::encodeName(Target);
  struct stat Old {};
  const bool Exists = ::stat(TargetPath.constData(), &Old) == 0;
  if (Exists && !S_ISREG(Old.st_mode)) FailOnFile(FileName, Write, NotRegular(Old.st_mode));

  // The new content goes into a hidden file beside the target first.
  const QFileInfo TargetInfo(Target);
  QByteArray TempPath = QFile::encodeName(TargetInfo.dir().filePath("." + TargetInfo.fileName() + ".XXXXXX"));
  TDescriptor File(::mkostemp(TempPath.data(), O_CLOEXEC));
  if (File.Get() < 0) FailOnFile(FileName, Write, SystemErrorText(errno));
  if (Pieces == nullptr) {
    ::unlink(TempPath.constData());
    return;
  }
  const auto Abandon = [&](int Error) {
    ::unlink(TempPath.constData());
    FailOnFile(FileName, Write, SystemErrorText(Error));
  };
  if (::fchmod(File.Get(), Exists ? (Old.st_mode & 07777) : NewFileMode()) != 0) Abandon(errno);
  for (const std::string_view Piece : *Pieces)
    if (!WriteAll(File.Get(), Piece.data(), Piece.size())) Abandon(errno);
  if (::fsync(File.Get()) != 0 && errno != EINVAL) Abandon(errno);
  if (File.Close() != 0) Abandon(errno);
  if (::rename(TempPath.constData(), TargetPath.constData()) != 0) Abandon(errno);
}

}  // namespace

void WriteWholeFile(const QString& FileName, const QByteArray& Bytes) {
  WriteWholeFile(FileName, {std::string_view(Bytes.constData(), std::size_t(Bytes.size()))});
}

void WriteWholeFile(const QString& FileName, std::initializer_list<std::string_view> Pieces) {
  WriteReplacing(FileName, &Pieces);
}

void CheckWritableFile(const QString& FileName) { WriteReplacing(FileName, nullptr); }

bool FileExists(const QString& FileName) {
  if (FileName.isEmpty()) return false;
  const QFileInfo Info(FileName);
  return Info.exists() && Info.isFile();
}
