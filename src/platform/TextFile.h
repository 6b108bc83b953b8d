#pragma once
// Scene files: one line of 8-bit text ended by CR LF. Failures raise
// EInOutError with a message that names the file and the system's reason.
#include <QString>
#include <string>

// The bytes of the file with every CR (13) and LF (10) left out, wherever
// they stand; a byte 26 (Ctrl+Z) ends the text. Other bytes are kept as they are.
std::string ReadSceneFile(const QString& FileName);

// Replaces the file with Text followed by CR LF. The new content is written
// beside the old file and put in its place only when all of it was written,
// so a failed write leaves an existing file as it was.
void WriteSceneFile(const QString& FileName, const std::string& Text);

// Whether a regular file (or a link to one) exists under that name.
bool FileExists(const QString& FileName);
