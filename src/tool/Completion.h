#pragma once
// The shell's completion of the tool's command lines, made from the
// commands' declarations at build time (make-completion).
#include <string>
#include <vector>

#include "tool/Command.h"

// A bash completion script for massspring-sim: the commands and the
// families' words, each command's options, the words of an option that
// takes one of them (after a space or "="), file names for a scene and
// for --out; nothing for a number.
std::string BashCompletion(const std::vector<TCommand>& Commands, const std::vector<TCommandFamily>& Families);
