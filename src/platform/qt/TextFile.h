#pragma once
// Whole files read and written at once. Failures raise EInOutError with a
// message that names the file and, in Slovak, the cause.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Progress.h"

// A file name as every message shows it: in the system's own form, with a
// line break, a control character or a byte that is not UTF-8 shown as \xNN
// (a backslash as \\), so that a message stays one line; an ordinary name
// stays exactly as it is.
std::string FileNameText(const QString& FileName);

// Raises the EInOutError "Súbor „FileName“ What: Reason." that every
// failure here raises (the name as FileNameText shows it), for a reader
// that refuses what it read.
[[noreturn]] void FailOnFile(const QString& FileName, const char* What, const std::string& Reason);

// The whole content of a regular file of at most MaxBytes bytes. Refused
// before the file is opened: what is not a regular file (a folder, a named
// pipe, a device, a socket) and a file larger than MaxBytes, with both sizes
// in the message (and the limit in MiB when it is a whole number of them).
// Never waits for a writer or a device. Progress, when given, hears of the
// bytes read of the file's size, and may stop the reading by throwing.
// Memory running out is reported as a failure of the file.
std::string ReadWholeFile(const QString& FileName, std::int64_t MaxBytes, TProgress* Progress = nullptr);

// Whether a save may replace an existing file that is read-only: one that
// this process may not write, or that has no write permission for anyone.
enum class TReadOnlyFiles { Refuse, Replace };

// Replaces the file with these bytes. The new content is written beside the
// old file and put in its place only when all of it was written and
// flushed, so a failed write leaves an existing file as it was. Links are
// followed to the file the last one names, and stay links; a loop of links
// is refused as reading it is. A target that exists but is not a regular
// file is refused, and so is a read-only one unless ReadOnly says Replace.
//
// The new content's file, beside the target, is named ".NAME.massspring-"
// and six letters; it is locked while its save runs, and a save to NAME
// first removes any such file that no save holds, the leftover of a save
// that was killed.
void WriteWholeFile(const QString& FileName, const QByteArray& Bytes,
                    TReadOnlyFiles ReadOnly = TReadOnlyFiles::Refuse);

// The same with the content given in pieces written one after the other,
// so that a large text need not be copied to add a few bytes.
void WriteWholeFile(const QString& FileName, std::initializer_list<std::string_view> Pieces,
                    TReadOnlyFiles ReadOnly = TReadOnlyFiles::Refuse);

// A file written in pieces that takes its target's place only when it is
// complete, as WriteWholeFile puts its bytes: for content made bit by bit
// (an encoder's output), which need not be held whole in memory. Making it
// fails as WriteWholeFile fails before writing (the target is not a regular
// file or is read-only, or no file can be made beside it); nothing is
// written to the target until Commit. Destroyed without Commit, or after a
// failure, it leaves nothing behind and the target as it was.
class TReplacingFile {
 public:
  explicit TReplacingFile(const QString& FileName, TReadOnlyFiles ReadOnly = TReadOnlyFiles::Refuse);
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;
  ~TReplacingFile();

  const QString& FileName() const { return FFileName; }
  // The file the content goes into until Commit, for a writer that opens it
  // by its name; its content is replaced by whatever that writer writes.
  const QByteArray& TemporaryPath() const { return FTempPath; }
  // Appends bytes; a failure removes the temporary file and raises the
  // EInOutError of WriteWholeFile.
  void Write(std::string_view Bytes);
  // Flushes the content to the disk and puts the file in the target's place.
  void Commit();
  // Removes the temporary file and raises the EInOutError of WriteWholeFile
  // with the system error's cause, for a writer that failed on it.
  [[noreturn]] void Fail(int ErrorNumber);
  // Removes the temporary file (nothing is raised); what Commit or Fail
  // would do afterwards does nothing.
  void Abandon();

 private:
  QString FFileName;
  QByteArray FTargetPath;
  QByteArray FTempPath;
  int FFd = -1;
  int FLock = -1;  // keeps the lock from the close in Commit until the file has its place
};

// Fails as WriteWholeFile would before writing anything (the target is not
// a regular file or is read-only, or no file can be made beside it), and
// else changes nothing: for work that takes long before its file is written.
void CheckWritableFile(const QString& FileName);

// Whether FileName (followed through links) is an existing regular file
// that WriteWholeFile refuses as read-only: for a question before a save.
bool IsReadOnlyFile(const QString& FileName);

// Makes a write that the system stops by a signal fail with an error
// instead, as any failed write does: beyond the process's file size limit
// (SIGXFSZ, then EFBIG) and into a pipe nobody reads (SIGPIPE, then EPIPE).
// Each program calls it once at start, so that such a write ends in its
// own message, with the old file intact and no temporary file left.
void IgnoreWriteSignals();

// Whether a regular file (or a link to one) exists under that name.
bool FileExists(const QString& FileName);
