#pragma once
// The headless tool's work, apart from main() so that tests can run it with
// their own arguments and streams.
#include <ostream>
#include <string>
#include <vector>

// Runs the tool. Output goes to Out (the scene text for "step"), every
// failure as one line to Err, and, when ErrIsTerminal, the progress of long
// work to Err. Returns the exit status: 0, or 1 on failure.
int RunSimTool(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err,
               bool ErrIsTerminal = false);

std::string SimToolUsage();
