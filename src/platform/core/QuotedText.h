#pragma once
// A piece of a file's text as a message shows it: in Slovak quotation marks,
// every byte visible and the whole message readable as UTF-8.
#include <string>
#include <string_view>

// Control characters (a NUL among them) and bytes that are not valid UTF-8
// are shown escaped as \xNN, a backslash as \\; valid letters stay as they
// are. A long text is cut to its first 40 bytes (never inside a letter),
// followed by "…" and its length in bytes.
std::string QuotedText(std::string_view Text);

// The same visible form of the whole text, however long, without the
// quotation marks: for a file name in a message, where a line break in the
// name must not break the message's line. A name of printable letters
// without a backslash is shown exactly as it is.
std::string VisibleText(std::string_view Text);
