#include "platform/qt/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <initializer_list>

#include "platform/core/Exceptions.h"
#include "platform/qt/SystemErrorText.h"

namespace {

[[noreturn]] void Fail(const QString& FileName, const char* What, const std::string& Reason) {
  throw EInOutError("Súbor „" + QDir::toNativeSeparators(FileName).toStdString() + "“ " + What + ": " +
                    Reason + ".");
}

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
  return Digits + " bajtov";
}

std::string TooLarge(std::int64_t Size) {
  return "má " + Bytes(Size) + ", najviac sa načíta " + Bytes(kMaxSceneFileBytes) + " (256 MiB)";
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

// The whole content of a regular file of at most kMaxSceneFileBytes.
std::string ReadWhole(const QString& FileName) {
  const QByteArray Path = QFile::encodeName(FileName);
  const char* const Open = "sa nedá otvoriť";
  // The kind is looked at before the file is opened: opening a named pipe
  // waits for a writer, and a device can be read without end.
  struct stat Info {};
  if (::stat(Path.constData(), &Info) != 0) Fail(FileName, Open, SystemErrorText(errno));
  if (!S_ISREG(Info.st_mode)) Fail(FileName, Open, NotRegular(Info.st_mode));
  if (Info.st_size > kMaxSceneFileBytes) Fail(FileName, "sa nedá načítať", TooLarge(Info.st_size));

  // Without waiting, in case the name was given to something else meanwhile;
  // what was opened is looked at again.
  TDescriptor File(::open(Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (File.Get() < 0) Fail(FileName, Open, SystemErrorText(errno));
  if (::fstat(File.Get(), &Info) != 0) Fail(FileName, Open, SystemErrorText(errno));
  if (!S_ISREG(Info.st_mode)) Fail(FileName, Open, NotRegular(Info.st_mode));

  // One byte more than the size, so that the end of the file is seen without
  // growing the buffer; a file that grows while it is read is read only up to
  // one byte past the limit.
  std::string Content(std::size_t(Info.st_size) + 1, '\0');
  std::size_t Length = 0;
  for (;;) {
    if (Length == Content.size()) {
      if (std::int64_t(Length) >= kMaxSceneFileBytes + 1) break;
      Content.resize(std::min<std::size_t>(Length * 2 + 4096, std::size_t(kMaxSceneFileBytes) + 1));
    }
    const ssize_t Got = ::read(File.Get(), &Content[Length], Content.size() - Length);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) Fail(FileName, "sa nedá prečítať", SystemErrorText(errno));
    if (Got == 0) break;
    Length += std::size_t(Got);
  }
  if (std::int64_t(Length) > kMaxSceneFileBytes)
    Fail(FileName, "sa nedá načítať", TooLarge(std::int64_t(Length)));
  Content.resize(Length);
  return Content;
}

bool StartsWith(const std::string& Text, const char* Prefix, std::size_t Length) {
  return Text.compare(0, Length, Prefix, Length) == 0;
}

}  // namespace

std::string ReadSceneFile(const QString& FileName) {
  std::string Text = ReadWhole(FileName);
  // A UTF-16 text: by its byte order mark, or a record's "%" beside a NUL.
  if (StartsWith(Text, "\xFF\xFE", 2) || StartsWith(Text, "\xFE\xFF", 2) || StartsWith(Text, "%\0", 2) ||
      StartsWith(Text, "\0%", 2))
    Fail(FileName, "sa nedá načítať",
         "je v kódovaní UTF-16, scéna sa číta ako 8-bitový text (uložte ho ako UTF-8)");
  // The line breaks go and a Ctrl+Z ends the text; done in place, so that
  // the file's content is held only once.
  const std::size_t Start = StartsWith(Text, "\xEF\xBB\xBF", 3) ? 3 : 0;
  std::size_t Out = 0;
  for (std::size_t In = Start; In < Text.size(); ++In) {
    const char Byte = Text[In];
    if (Byte == 26) break;
    if (Byte == 13 || Byte == 10) continue;
    Text[Out++] = Byte;
  }
  Text.resize(Out);
  return Text;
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

}  // namespace

namespace {

// A piece of what a file is to hold.
struct TPiece {
  const char* Data;
  std::size_t Size;
};

// Writes the pieces into a file beside the target and puts it in the
// target's place; with Pieces null, only makes and removes that file.
void WriteReplacing(const QString& FileName, const std::initializer_list<TPiece>* Pieces) {
  const char* const Write = "sa nedá zapísať";
  const QString Target = SaveTarget(FileName);
  const QByteArray TargetPath = QFile::encodeName(Target);
  struct stat Old {};
  const bool Exists = ::stat(TargetPath.constData(), &Old) == 0;
  if (Exists && !S_ISREG(Old.st_mode)) Fail(FileName, Write, NotRegular(Old.st_mode));

  // The new content goes into a hidden file beside the target first.
  const QFileInfo TargetInfo(Target);
  QByteArray TempPath = QFile::encodeName(TargetInfo.dir().filePath("." + TargetInfo.fileName() + ".XXXXXX"));
  TDescriptor File(::mkostemp(TempPath.data(), O_CLOEXEC));
  if (File.Get() < 0) Fail(FileName, Write, SystemErrorText(errno));
  if (Pieces == nullptr) {
    ::unlink(TempPath.constData());
    return;
  }
  const auto Abandon = [&](int Error) {
    ::unlink(TempPath.constData());
    Fail(FileName, Write, SystemErrorText(Error));
  };
  if (::fchmod(File.Get(), Exists ? (Old.st_mode & 07777) : NewFileMode()) != 0) Abandon(errno);
  for (const TPiece& Piece : *Pieces)
    if (!WriteAll(File.Get(), Piece.Data, Piece.Size)) Abandon(errno);
  if (::fsync(File.Get()) != 0 && errno != EINVAL) Abandon(errno);
  if (File.Close() != 0) Abandon(errno);
  if (::rename(TempPath.constData(), TargetPath.constData()) != 0) Abandon(errno);
}

}  // namespace

void WriteSceneFile(const QString& FileName, const std::string& Text) {
  // The text and its line end, written one after the other: a scene text
  // can be megabytes, not worth copying for two bytes.
  const std::initializer_list<TPiece> Pieces = {{Text.data(), Text.size()}, {"\r\n", 2}};
  WriteReplacing(FileName, &Pieces);
}

void WriteWholeFile(const QString& FileName, const QByteArray& Bytes) {
  const std::initializer_list<TPiece> Pieces = {{Bytes.constData(), std::size_t(Bytes.size())}};
  WriteReplacing(FileName, &Pieces);
}

void CheckWritableFile(const QString& FileName) { WriteReplacing(FileName, nullptr); }

bool FileExists(const QString& FileName) {
  if (FileName.isEmpty()) return false;
  const QFileInfo Info(FileName);
  return Info.exists() && Info.isFile();
}
