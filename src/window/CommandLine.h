#pragma once
// The window program's command line: "massspring [--speed R] [SÚBOR]",
// --help and --version. Qt takes its own options (-platform, -style, ...) out of the
// arguments before the window reads them.
#include <QString>
#include <QStringList>
#include <ostream>

struct TCommandLine {
  enum TKind { Open, Help, Version, Error };
  TKind Kind = Open;
  QString File;     // Open: the scene file to load, or empty for none
  QString Message;  // Error: what is wrong, in one line
  int Speed = -1;   // Open: the index in Speeds that --speed gave, or -1 for none
};

// Arguments[0] is the program. --help (-h) and --version win over anything
// else given with them; after "--" every argument is a file name.
// "--speed R" or "--speed=R" starts the animation's speed at one of the
// listed speeds; another value is an error that lists them. An
// unknown option and a second file are errors: the window edits one scene,
// and more scenes are added to it from the window (F4).
TCommandLine ParseCommandLine(const QStringList& Arguments);

// The same, from main()'s arguments before Qt has seen them: Qt's own
// options (-platform offscreen, -style Fusion, ...) are left out as Qt
// leaves them out, so that a wrong command line is refused before Qt
// starts, without a display.
TCommandLine ParseCommandLine(int argc, char** argv);

// Answers a command line that does not open the window: the usage or the
// version on Out (status 0), an error and the usage on Err (status 1).
int AnswerCommandLine(const TCommandLine& Line, std::ostream& Out, std::ostream& Err);

// "massspring --help", in Slovak.
QString WindowUsage();
