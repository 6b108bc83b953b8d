#pragma once
// The tool's commands as declarations: each names itself, the scene file it
// reads (if any), its options with their kinds of value, defaults and help,
// and the function that does its work. The dispatch, the usage, each
// command's --help, the shell's completion and the check against the manual
// pages are all made from these declarations.
#include <functional>
#include <initializer_list>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "scene/UnitMassSpring.h"

// A failure of the command line, reported without a file name.
class EUsageError : public Exception {
 public:
  using Exception::Exception;
};

// What an option's value is; the readers of TArguments check it, the
// shell's completion offers it.
enum class TValueKind {
  None,       // a switch given alone: --draw
  Integer,    // a whole number
  Real,       // a real number with a decimal point
  Words,      // one of Words: on|off, top|corners|none
  Size,       // WIDTHxHEIGHT
  Point,      // X,Y
  File,       // a file name ("-" for standard output where the command says so)
};

struct TOption {
  std::string Name;   // "--steps"
  TValueKind Kind = TValueKind::None;
  std::string Value;  // the value in the usage: "N", "ŠxV"; for Words, made from them
  std::string Help;   // what it sets, in a few Slovak words
  std::string Default;  // the value taken when the option is not given; empty: none, or Help says
  std::vector<std::string> Words;  // the words a Words option takes, in order
  bool Required = false;
  std::string Example;  // a required option's value shown when it is missing: "OBRÁZOK.png"
  bool Repeated = false;  // given several times, every value counts
};

// The declarations of options, briefly.
TOption Flag(std::string Name, std::string Help);
TOption Valued(std::string Name, TValueKind Kind, std::string Value, std::string Help,
               std::string Default = std::string());
TOption WordOption(std::string Name, std::vector<std::string> Words, std::string Help,
              std::string Default = std::string());
// An option that must be given; Example, when given, follows its name in the refusal.
TOption Required(TOption Option, std::string Example = std::string());
// An option given several times, every value kept.
TOption Repeated(TOption Option);

// Options that several commands take alike, declared once and included by
// each of them.
using TOptionGroup = std::vector<TOption>;

// The groups' options one after the other.
TOptionGroup Options(std::initializer_list<TOptionGroup> Groups);

class TArguments;

// Where a command's work reads and writes: standard input for a scene given
// as "-", standard output, and the progress of long work (standard error on
// a terminal, else nullptr).
struct TToolStreams {
  std::istream& In;
  std::ostream& Out;
  std::ostream* Progress;
};

struct TCommand {
  std::string Name;     // "step"; a command of a family, its words: "generate grid"
  std::string Scene;    // the scene file in the usage ("SÚBOR"), or empty when it reads none
  TOptionGroup Options;
  std::string Help;     // a paragraph, its lines ended by "\n"
  // What can be refused before any work once every option was read, such
  // as an output file of the wrong ending; may be empty.
  std::function<void(const TArguments&)> Check;
  std::function<void(const TArguments&, TToolStreams&)> Run;

  const TOption* Find(const std::string& OptionName) const;
  // The words before the options: "generate grid" is "generate", "grid".
  std::vector<std::string> Words() const;
};

// Commands that share their first word: "generate grid", "generate chain".
struct TCommandFamily {
  std::string Word;   // "generate"
  std::string Noun;   // what the second word names, in messages: "tvar"
  std::string Help;   // the family's paragraph in the usage
};

// The command line of one command, read against its declaration.
class TArguments {
 public:
  TArguments(const TCommand& Command, std::string Scene) : FCommand(Command), FScene(std::move(Scene)) {}

  const TCommand& Command() const { return FCommand; }
  // The scene file given ("-": standard input), or empty.
  const std::string& Scene() const { return FScene; }

  void Add(const std::string& Name, const std::string& Value) { FValues[Name].push_back(Value); }
  bool Has(const std::string& Name) const { return FValues.count(Name) != 0; }
  // The last value given, or the declared default.
  std::string Text(const std::string& Name) const;
  // Every value given, in order.
  std::vector<std::string> All(const std::string& Name) const;

  // The readers of the values: each refuses a value that is not of its
  // kind with an EUsageError naming the option.
  int Integer(const std::string& Name, int Min) const;
  double Real(const std::string& Name) const;
  bool Switch(const std::string& Name) const;  // on|off
  // The value of a Words option: Values[i] for its i-th word.
  template <typename TValue>
  TValue Choice(const std::string& Name, std::initializer_list<TValue> Values) const {
    return Values.begin()[WordIndex(Name)];
  }
  void Size(int& Width, int& Height) const;       // --size
  void ImageSize(int& Width, int& Height) const;  // --size of a picture drawn
  // --zoom of a picture of the scene Width x Height: its pixels a unit,
  // from 0.25 to 8, the picture no larger than ImageSize allows.
  double PictureScale(int Width, int Height) const;
  TVector Point(const std::string& Name) const;
  char DecimalSeparator() const;  // --decimal-separator, else the user's

 private:
  std::size_t WordIndex(const std::string& Name) const;

  const TCommand& FCommand;
  std::string FScene;
  std::map<std::string, std::vector<std::string>> FValues;
};

// A whole number of the option Name, at least Min.
int IntegerValue(const std::string& Name, const std::string& Text, int Min);
// A real number with a point as its decimal separator.
double RealValue(const std::string& Name, const std::string& Text);

// The drawing area's design size as --size writes it: 679x530.
std::string DesignSizeText();

// What the command line asks for.
struct TRequest {
  enum TKind { Run, Help } Kind = Run;
  const TCommand* Command = nullptr;        // Run, or Help of one command
  const TCommandFamily* Family = nullptr;   // Help of a family
  std::optional<TArguments> Arguments;      // Run
};

// Reads the command line (without the program's name) against the
// commands. A command or a family followed by --help or -h asks for its
// help; an option takes its value as --name=value or as the next argument;
// after "--" every argument is a file. Failures raise EUsageError.
TRequest ReadCommandLine(const std::vector<std::string>& Arguments, const std::vector<TCommand>& Commands,
                         const std::vector<TCommandFamily>& Families);

// The command's line of the usage: "massspring-sim step SÚBOR [--steps N] ...",
// wrapped under its first option at Width characters.
std::string Synopsis(const TCommand& Command, std::size_t Width = 100);
// A command's or a family's paragraph of help under its name, wrapped.
std::string Paragraph(const std::string& Name, const std::string& Help);
// "massspring-sim step --help": its synopsis, its paragraph and a line for
// each option.
std::string CommandHelp(const TCommand& Command);
// "massspring-sim generate --help": the family's paragraph and the synopsis
// of each of its commands.
std::string FamilyHelp(const TCommandFamily& Family, const std::vector<TCommand>& Commands);
