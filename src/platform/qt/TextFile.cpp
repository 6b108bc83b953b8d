#include "platform/qt/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <new>

#include "platform/core/Exceptions.h"
#include "platform/core/SlovakCount.h"
#include "platform/core/NumberText.h"
#include "platform/core/QuotedText.h"
#include "platform/qt/SystemErrorText.h"

std::string FileNameText(const QString& FileName) {
  return VisibleText(QDir::toNativeSeparators(FileName).toStdString());
}

void FailOnFile(const QString& FileName, const char* What, const std::string& Reason) {
  throw EInOutError("Súbor „" + FileNameText(FileName) + "“ " + What + ": " + Reason + ".");
}

void IgnoreWriteSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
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

std::string Bytes(std::int64_t Count) { return CountText(Count) + " " + NounForm(Count, NounByte); }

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

std::string ReadWholeFile(const QString& FileName, std::int64_t MaxBytes, TProgress* Progress) {
  const QByteArray Path = QFile::encodeName(FileName);
  const char* const Open = "sa nedá otvoriť";
  const char* const Load = "sa nedá načítať";
  // The kind is looked at before the file is opened: opening a named pipe
  // waits for a writer, and a device can be read without end.
  struct stat Info {};
  if (::stat(Path.constData(), &Info) != 0) FailOnFile(FileName, Open, SystemErrorText(errno));
  if (!S_ISREG(Info.st_mode)) FailOnFile(FileName, Open, NotRegular(Info.st_mode));
  if (Info.st_size > MaxBytes) FailOnFile(FileName, Load, TooLarge(Info.st_size, MaxBytes));

  // Without waiting, in case the name was given to something else meanwhile;
  // what was opened is looked at again.
  TDescriptor File(::open(Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (File.Get() < 0) FailOnFile(FileName, Open, SystemErrorText(errno));
  if (::fstat(File.Get(), &Info) != 0) FailOnFile(FileName, Open, SystemErrorText(errno));
  if (!S_ISREG(Info.st_mode)) FailOnFile(FileName, Open, NotRegular(Info.st_mode));

  // One byte more than the size, so that the end of the file is seen without
  // growing the buffer; a file that grows while it is read is read only up to
  // one byte past the limit. Read in pieces, so that a large file tells how
  // far it has got.
  constexpr std::size_t Piece = std::size_t(8) << 20;
  const std::int64_t Expected = std::max<std::int64_t>(Info.st_size, 1);
  std::string Content;
  std::size_t Length = 0;
  try {
    Content.resize(std::size_t(Info.st_size) + 1);
    for (;;) {
      if (Length == Content.size()) {
        if (std::int64_t(Length) >= MaxBytes + 1) break;
        Content.resize(std::min<std::size_t>(Length * 2 + 4096, std::size_t(MaxBytes) + 1));
      }
      const ssize_t Got = ::read(File.Get(), &Content[Length], std::min(Content.size() - Length, Piece));
      if (Got < 0 && errno == EINTR) continue;
      if (Got < 0) FailOnFile(FileName, "sa nedá prečítať", SystemErrorText(errno));
      if (Got == 0) break;
      Length += std::size_t(Got);
      if (Progress != nullptr)
        Progress->Report(std::min<std::int64_t>(std::int64_t(Length), Expected), Expected);
    }
  } catch (const std::bad_alloc&) {
    FailOnFile(FileName, Load, SystemErrorText(ENOMEM));
  }
  if (std::int64_t(Length) > MaxBytes) FailOnFile(FileName, Load, TooLarge(std::int64_t(Length), MaxBytes));
  Content.resize(Length);
  return Content;
}

namespace {

const char* const WriteFailed = "sa nedá zapísať";

// The name a link holds, taken as the system takes it: relative to the
// link's folder unless it begins with "/".
QByteArray LinkTarget(const QByteArray& Link, int& Error) {
  QByteArray Target(4096, '\0');
  const ssize_t Length = ::readlink(Link.constData(), Target.data(), std::size_t(Target.size()));
  if (Length < 0 || Length >= Target.size()) {
    Error = Length < 0 ? errno : ENAMETOOLONG;
    return {};
  }
  Target.truncate(qsizetype(Length));
  const qsizetype Slash = Link.lastIndexOf('/');
  if (Target.startsWith('/') || Slash < 0) return Target;
  return Link.left(Slash + 1) + Target;
}

// The file a save replaces: every link is followed to the name it holds,
// up to the file the last one names (which need not exist yet), so that the
// links stay links. A loop of links, or more links in a row than the system
// follows, is refused as opening the name would be.
QByteArray SaveTarget(const QString& FileName) {
  constexpr int MaxLinks = 40;  // as many as the system follows
  QByteArray Target = QFile::encodeName(FileName);
  for (int Links = 0;; ++Links) {
    struct stat Info {};
    if (::lstat(Target.constData(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Target;
    if (Links == MaxLinks) FailOnFile(FileName, WriteFailed, SystemErrorText(ELOOP));
    int Error = 0;
    Target = LinkTarget(Target, Error);
    if (Target.isEmpty()) FailOnFile(FileName, WriteFailed, SystemErrorText(Error));
  }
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

// An existing file that this process may not write, or that nobody may
// (which stops no one running as root): a careful user does not expect a
// save to replace it. Null when the file may be written; the cause of a
// refusal the save itself would meet (a read-only file system) is left to it.
const char* ReadOnlyReason(const QByteArray& Path, const struct stat& Info) {
  if (::faccessat(AT_FDCWD, Path.constData(), W_OK, AT_EACCESS) != 0)
    return errno == EACCES ? "súbor je len na čítanie" : nullptr;
  return (Info.st_mode & 0222) == 0 ? "súbor je len na čítanie" : nullptr;
}

// The folder of a path and the name in it.
QByteArray FolderOf(const QByteArray& Path) {
  const qsizetype Slash = Path.lastIndexOf('/');
  return Slash < 0 ? QByteArray(".") : Slash == 0 ? QByteArray("/") : Path.left(Slash);
}
QByteArray NameOf(const QByteArray& Path) { return Path.mid(Path.lastIndexOf('/') + 1); }

// The temporary file of a save to Name is ".Name.massspring-" and six
// letters, hidden beside the target, and locked for as long as its save
// runs. One that is not locked was left by a save that was killed. Of a
// name too long for that, as much is taken as fits in a file name.
constexpr int TempLetters = 6;
QByteArray TempPrefix(const QByteArray& Name) {
  const QByteArray Mark = ".massspring-";
  return "." + Name.left(NAME_MAX - 1 - Mark.size() - TempLetters) + Mark;
}

// Removes what killed saves to the target left in Folder: files of the
// temporary name that no save holds locked. Anything in doubt is left.
void RemoveStaleTempFiles(const QByteArray& Folder, const QByteArray& Name) {
  const QByteArray Prefix = TempPrefix(Name);
  DIR* const Entries = ::opendir(Folder.constData());
  if (Entries == nullptr) return;
  while (const dirent* Entry = ::readdir(Entries)) {
    const QByteArray Found(Entry->d_name);
    if (!Found.startsWith(Prefix) || Found.size() != Prefix.size() + TempLetters) continue;
    const QByteArray Path = Folder + "/" + Found;
    TDescriptor Stale(::open(Path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat Opened {};
    struct stat Named {};
    if (Stale.Get() < 0 || ::fstat(Stale.Get(), &Opened) != 0 || !S_ISREG(Opened.st_mode)) continue;
    // Held while it is removed: a save that is still writing holds the lock
    // and keeps its file. (A save that has made its file but not yet locked
    // it, a moment's work, could lose it here; its rename then fails and is
    // reported, and no file is damaged.)
    if (::flock(Stale.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::lstat(Path.constData(), &Named) == 0 && Named.st_dev == Opened.st_dev &&
        Named.st_ino == Opened.st_ino)
      ::unlink(Path.constData());
  }
  ::closedir(Entries);
}

// The temporary file of a save, made beside the target and locked: its
// descriptor, and a second one that keeps the lock from the first one's
// close until the file has its place.
struct TBeside {
  QByteArray TargetPath;
  QByteArray TempPath;
  int Fd = -1;
  int Lock = -1;
  mode_t Mode = 0;  // the permission bits the file is to have
};

// Refuses what a save to FileName must not replace, then makes the
// temporary file beside the target; RemoveStale first removes what killed
// saves to the target left there.
TBeside MakeBeside(const QString& FileName, TReadOnlyFiles ReadOnly, bool RemoveStale) {
  TBeside Beside;
  Beside.TargetPath = SaveTarget(FileName);
  struct stat Old {};
  const bool Exists = ::stat(Beside.TargetPath.constData(), &Old) == 0;
  if (Exists && !S_ISREG(Old.st_mode)) FailOnFile(FileName, WriteFailed, NotRegular(Old.st_mode));
  if (Exists && ReadOnly == TReadOnlyFiles::Refuse)
    if (const char* Reason = ReadOnlyReason(Beside.TargetPath, Old)) FailOnFile(FileName, WriteFailed, Reason);
  Beside.Mode = Exists ? (Old.st_mode & 07777) : NewFileMode();

  // The new content goes into a hidden file beside the target first.
  const QByteArray Folder = FolderOf(Beside.TargetPath);
  const QByteArray Name = NameOf(Beside.TargetPath);
  if (RemoveStale) RemoveStaleTempFiles(Folder, Name);
  Beside.TempPath = Folder + "/" + TempPrefix(Name) + QByteArray(TempLetters, 'X');
  Beside.Fd = ::mkostemp(Beside.TempPath.data(), O_CLOEXEC);
  if (Beside.Fd < 0) FailOnFile(FileName, WriteFailed, SystemErrorText(errno));
  // Locked at once.
  ::flock(Beside.Fd, LOCK_EX | LOCK_NB);
  Beside.Lock = ::dup(Beside.Fd);
  return Beside;
}

}  // namespace

TReplacingFile::TReplacingFile(const QString& FileName, TReadOnlyFiles ReadOnly) : FFileName(FileName) {
  const TBeside Beside = MakeBeside(FileName, ReadOnly, true);
  FTargetPath = Beside.TargetPath;
  FTempPath = Beside.TempPath;
  FFd = Beside.Fd;
  FLock = Beside.Lock;
  if (::fchmod(FFd, Beside.Mode) != 0) Fail(errno);
}

TReplacingFile::~TReplacingFile() { Abandon(); }

void TReplacingFile::Abandon() {
  if (!FTempPath.isEmpty()) ::unlink(FTempPath.constData());
  FTempPath.clear();
  for (int* Fd : {&FFd, &FLock}) {
    if (*Fd >= 0) ::close(*Fd);
    *Fd = -1;
  }
}

void TReplacingFile::Fail(int ErrorNumber) {
  Abandon();
  FailOnFile(FFileName, WriteFailed, SystemErrorText(ErrorNumber));
}

void TReplacingFile::Write(std::string_view Bytes) {
  if (FFd < 0) return;
  if (!WriteAll(FFd, Bytes.data(), Bytes.size())) Fail(errno);
}

void TReplacingFile::Commit() {
  if (FFd < 0) return;
  // On the disk before it takes the target's place: else a crash soon after
  // could leave the target empty.
  if (::fsync(FFd) != 0 && errno != EINVAL) Fail(errno);
  const int Closed = ::close(FFd);
  FFd = -1;
  if (Closed != 0) Fail(errno);
  if (::rename(FTempPath.constData(), FTargetPath.constData()) != 0) Fail(errno);
  FTempPath.clear();
  Abandon();
}

void WriteWholeFile(const QString& FileName, const QByteArray& Bytes, TReadOnlyFiles ReadOnly) {
  WriteWholeFile(FileName, {std::string_view(Bytes.constData(), std::size_t(Bytes.size()))}, ReadOnly);
}

void WriteWholeFile(const QString& FileName, std::initializer_list<std::string_view> Pieces,
                    TReadOnlyFiles ReadOnly) {
  TReplacingFile File(FileName, ReadOnly);
  for (const std::string_view Piece : Pieces) File.Write(Piece);
  File.Commit();
}

void CheckWritableFile(const QString& FileName) {
  const TBeside Beside = MakeBeside(FileName, TReadOnlyFiles::Refuse, false);
  ::unlink(Beside.TempPath.constData());
  ::close(Beside.Lock);
  ::close(Beside.Fd);
}

bool IsReadOnlyFile(const QString& FileName) {
  const QByteArray Path = QFile::encodeName(FileName);
  struct stat Info {};
  return ::stat(Path.constData(), &Info) == 0 && S_ISREG(Info.st_mode) &&
         ReadOnlyReason(Path, Info) != nullptr;
}

bool FileExists(const QString& FileName) {
  if (FileName.isEmpty()) return false;
  const QFileInfo Info(FileName);
  return Info.exists() && Info.isFile();
}
