#pragma once
// The headless tool's work, apart from main() so that tests can run it with
// their own arguments and streams.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Runs the tool. A scene given as "-" is read from In; output goes to Out
// (the scene text for "step"), every failure as one line to Err, and, when
// ErrIsTerminal, the progress of long work to Err. Returns the exit status:
// 0, or 1 on failure (a failed write of Out among them).
int RunSimTool(const std::vector<std::string>& Arguments, std::istream& In, std::ostream& Out, std::ostream& Err,
               bool ErrIsTerminal = false);
// The same with standard input as In.
int RunSimTool(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err,
               bool ErrIsTerminal = false);

// "massspring-sim --help", in Slovak, made from the commands' declarations.
std::string SimToolUsage();
