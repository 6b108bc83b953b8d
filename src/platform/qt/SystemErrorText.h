#pragma once
// The causes of failed file operations, as the user reads them.
#include <string>

// The cause named by a system error number (errno) in Slovak: not found, no
// permission, read-only file system, no space left and the like. A number
// without a Slovak text gives the system's own text.
std::string SystemErrorText(int ErrorNumber);
