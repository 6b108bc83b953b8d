#pragma once
// Whole files read and written at once. Failures raise EInOutError with a
// message that names the file and, in Slovak, the cause.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Raises the EInOutError "Súbor „FileName“ What: Reason." that every
// failure here raises, for a reader that refuses what it read.
[[noreturn]] void FailOnFile(const QString& FileName, const char* What, const std::string& Reason);

// The whole content of a regular file of at most MaxBytes bytes. Refused
// before the file is opened: what is not a regular file (a folder, a named
// pipe, a device, a socket) and a file larger than MaxBytes, with both sizes
// in the message (and the limit in MiB when it is a whole number of them).
// Never waits for a writer or a device.
std::string ReadWholeFile(const QString& FileName, std::int64_t MaxBytes);

// Replaces the file with these bytes. The new content is written beside the
// old file and put in its place only when all of it was written and
// flushed, so a failed write leaves an existing file as it was. A link is
// followed to the file it names; a target that exists but is not a regular
// file is refused.
void WriteWholeFile(const QString& FileName, const QByteArray& Bytes);

// The same with the content given in pieces written one after the other,
// so that a large text need not be copied to add a few bytes.
void WriteWholeFile(const QString& FileName, std::initializer_list<std::string_view> Pieces);

// Fails as WriteWholeFile would before writing anything (the target is not
// a regular file, or no file can be made beside it), and else changes
// nothing: for work that takes long before its file is written.
void CheckWritableFile(const QString& FileName);

// Whether a regular file (or a link to one) exists under that name.
bool FileExists(const QString& FileName);
