// make-completion FILE: writes the bash completion of massspring-sim, made
// from the declarations of its commands, for the build to install.
#include <fstream>
#include <iostream>

#include "tool/Commands.h"
#include "tool/Completion.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "použitie: make-completion SÚBOR\n";
    return 1;
  }
  std::ofstream Out(argv[1], std::ios::binary);
  Out << BashCompletion(ToolCommands(), ToolFamilies());
  Out.close();
  if (!Out) {
    std::cerr << "make-completion: " << argv[1] << " sa nedá zapísať\n";
    return 1;
  }
  return 0;
}
