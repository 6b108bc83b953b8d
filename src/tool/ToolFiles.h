#pragma once
// What the commands read and write: the scene (a file, or standard input
// for "-"), the output (the file of --out, written whole, or standard output
// when --out is missing or "-"), and the application object drawing needs.
#include <string>
#include <string_view>

#include "tool/Command.h"

class TMassSpring;

// The name standing for standard input or output in place of a file.
extern const char* const StandardStream;

// The scene file of the command, loaded as the window's load command loads
// it, or standard input for "-" (at most as many bytes as a scene file).
// Progress, when given, shows a bar there once the load takes long.
void LoadScene(TMassSpring& Scene, const std::string& File, std::istream& In, std::ostream* Progress = nullptr);

// Refuses a vertex index of the option Name that the scene does not have.
void CheckIndex(const std::string& Name, int Index, const TMassSpring& Scene);

// How a failure that is not the command line's names the scene: its file,
// "štandardný vstup", or when the command reads none, its last word (the
// shape of generate).
std::string SubjectOf(const TArguments& Arguments);

// Whether the command's --out is missing or "-".
bool ToStandardOutput(const TArguments& Arguments);

// Fails before long work when --out names a file that cannot be written.
void CheckOutput(const TArguments& Arguments);

// Bytes written to --out whole (or not at all), or to standard output.
void WriteOutput(const TArguments& Arguments, TToolStreams& Streams, std::string_view Bytes);

// A write to standard output Out that failed (a full disk, a closed pipe)
// raises EInOutError "Štandardný výstup sa nedá zapísať: ..." with the
// reason errno gives, for a script must learn from the exit status that the
// output is not all there.
void CheckWritten(const std::ostream& Out);
// Flushes standard output, then CheckWritten.
void FinishOutput(std::ostream& Out);

// Fonts and images need a GUI application object; the tool makes one only
// when it draws, on the offscreen platform unless another was chosen.
void EnsureGuiApplication();
