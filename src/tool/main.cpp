// massspring-sim: the scene engine without a window (see --help).
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "tool/SimTool.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> Arguments(argv + 1, argv + argc);
  return RunSimTool(Arguments, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
