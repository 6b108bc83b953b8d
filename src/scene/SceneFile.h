#pragma once
// Scene files: one line of 8-bit text ended by CR LF. Failures raise
// EInOutError with a message that names the file and, in Slovak, the cause.
#include <QString>
#include <cstdint>
#include <string>

// The largest scene file that is read: far above any real scene (a scene
// of 250,000 vertices is about 18 MB), low enough that a mistaken choice of
// a huge file is refused before it is read.
constexpr std::int64_t kMaxSceneFileBytes = std::int64_t(256) << 20;

// The bytes of the file with every CR (13) and LF (10) left out, wherever
// they stand; a byte 26 (Ctrl+Z) ends the text. Other bytes are kept as they
// are, but for a UTF-8 byte order mark at the very start, which is skipped.
// Refused before anything is read: what is not a regular file (a folder, a
// named pipe, a device, a socket), a file larger than kMaxSceneFileBytes,
// and a UTF-16 text. Never waits for a writer or a device.
std::string ReadSceneFile(const QString& FileName);

// Replaces the file with Text followed by CR LF, as WriteWholeFile does: a
// failed write leaves an existing file as it was, a link is followed to the
// file it names, and a target that is not a regular file is refused.
void WriteSceneFile(const QString& FileName, const std::string& Text);
