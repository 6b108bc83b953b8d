// massspring-sim: the scene engine without a window (see --help).
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/qt/TextFile.h"
#include "tool/SimTool.h"

int main(int argc, char** argv) {
  // A write beyond a file size limit or into a closed pipe fails with the
  // program's own message instead of ending the program.
  IgnoreWriteSignals();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> Arguments(argv + 1, argv + argc);
  return RunSimTool(Arguments, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
