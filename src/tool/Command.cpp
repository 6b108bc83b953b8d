/*
 * Reads a command line against a table of commands and writes the help from the same table.
 * ReadCommandLine finds the command, by one word or by a family's two, looks for a request for
 * help and only then lets ReadArguments collect and check the options. The values are kept as text
 * in TArguments; its methods convert them when a command asks, so a badly written number is
 * reported at that point. Mistakes of the user are raised as EUsageError with a Slovak message.
 * The requests point into the lists of commands and families, which must outlive them.
 */
#include "tool/Command.h"

#include <climits>
#include <cmath>

#include "platform/core/NumberText.h"
#include "platform/core/QuotedText.h"
#include "platform/core/SlovakCount.h"
#include "platform/qt/SystemLocale.h"
#include "scene/DrawingArea.h"

namespace {

const char* const ProgramName = "massspring-sim";

// A single dash does not count, so "-" can stand for the scene on standard input.
bool IsOption(const std::string& Argument) { return Argument.rfind("--", 0) == 0; }

// The value of an option in the usage: its placeholder, or its words.
std::string ValueText(const TOption& Option) {
  // An option of words may have a placeholder of its own; without one its words are listed as
  // "a|b|c".
  if (Option.Kind != TValueKind::Words || !Option.Value.empty()) return Option.Value;
  std::string Text;
  for (const std::string& Word : Option.Words) Text += (Text.empty() ? "" : "|") + Word;
  return Text;
}

// Square brackets mark what may be left out. A repeated option gets them with dots after, whether
// or not it is required.
std::string OptionText(const TOption& Option) {
  std::string Text = Option.Name;
  if (Option.Kind != TValueKind::None) Text += " " + ValueText(Option);
  if (Option.Repeated) Text = "[" + Text + "]...";
  else if (!Option.Required) Text = "[" + Text + "]";
  return Text;
}

// The commands' first words, each once, in order: "step, render, ... alebo generate".
std::string FirstWords(const std::vector<TCommand>& Commands) {
  std::vector<std::string> Words;
  for (const TCommand& Command : Commands) {
    const std::string First = Command.Words().front();
    // Compares with the last word only, so the commands of one family must stand together in the
    // table for their word to appear once.
    if (Words.empty() || Words.back() != First) Words.push_back(First);
  }
  return WordList(Words);
}

// A family's second words: "grid, chain, ring alebo bridge".
std::string SecondWords(const TCommandFamily& Family, const std::vector<TCommand>& Commands) {
  std::vector<std::string> Words;
  for (const TCommand& Command : Commands) {
    const std::vector<std::string> Each = Command.Words();
    if (Each.size() == 2 && Each[0] == Family.Word) Words.push_back(Each[1]);
  }
  return WordList(Words);
}

// Whether --help or -h stands among the options (not as another option's value).
bool AsksForHelp(const TCommand& Command, const std::vector<std::string>& Arguments, std::size_t First) {
  // Runs before the options are read, so that help is given even when others are unknown or
  // missing.
  for (std::size_t I = First; I < Arguments.size(); ++I) {
    const std::string& Argument = Arguments[I];
    if (Argument == "--") return false;
    if (Argument == "--help" || Argument == "-h") return true;
    const TOption* Option = Command.Find(Argument);
    // Steps over the value, so a "--help" standing as an option's value is not a request. The form
    // "--name=value" is not found by Find and skips nothing, which is right, as its value is in
    // the same argument.
    if (Option != nullptr && Option->Kind != TValueKind::None) ++I;
  }
  return false;
}

// Reads the options and the scene file of Command from Arguments[First...].
TArguments ReadArguments(const TCommand& Command, const TCommandFamily* Family,
                         const std::vector<std::string>& Arguments, std::size_t First) {
  // The options are collected first and handed to TArguments once the whole line has been read.
  // The first argument that is no option is the scene, if the command takes one; a second is an
  // error.
  std::string Scene;
  bool SceneGiven = false;
  std::vector<std::pair<std::string, std::string>> Values;
  bool OptionsEnd = false;
  for (std::size_t I = First; I < Arguments.size(); ++I) {
    const std::string& Argument = Arguments[I];
    if (!OptionsEnd && Argument == "--") {
      // After "--" everything is taken as it stands, so a scene file whose name starts with two
      // dashes can be given.
      OptionsEnd = true;
    } else if (!OptionsEnd && IsOption(Argument)) {
      // Splits at the first "=", so the value may contain more of them: "--a=b=c" gives "b=c".
      // Without one, substr takes the whole argument as the name.
      const std::size_t Equals = Argument.find('=');
      const std::string Name = Argument.substr(0, Equals);
      const TOption* Option = Command.Find(Name);
      if (Option == nullptr)
        throw EUsageError("neznáma voľba „" + VisibleText(Name) + "“ príkazu " + Command.Name);
      if (Option->Kind == TValueKind::None) {
        if (Equals != std::string::npos) throw EUsageError("voľba " + Name + " nemá hodnotu");
        Values.emplace_back(Name, "");
      } else if (Equals != std::string::npos) {
        Values.emplace_back(Name, Argument.substr(Equals + 1));
      } else {
        if (I + 1 >= Arguments.size()) throw EUsageError("voľbe " + Name + " chýba hodnota");
        // The next argument is the value whatever it looks like, even with dashes in front, so
        // negative numbers need no "=".
        Values.emplace_back(Name, Arguments[++I]);
      }
    } else if (!Command.Scene.empty() && !SceneGiven) {
      Scene = Argument;
      SceneGiven = true;
    } else {
      throw EUsageError("nadbytočný argument „" + VisibleText(Argument) + "“");
    }
  }
  if (!Command.Scene.empty() && !SceneGiven) throw EUsageError("chýba súbor so scénou");
  TArguments Read(Command, Scene);
  for (const auto& [Name, Value] : Values) Read.Add(Name, Value);
  const std::vector<std::string> Words = Command.Words();
  const std::string Subject = Family != nullptr ? Family->Noun + " " + Words.back() : "príkaz " + Command.Name;
  // Goes through the table's order, so with several required options missing the first of them is
  // named.
  for (const TOption& Option : Command.Options)
    if (Option.Required && !Read.Has(Option.Name))
      throw EUsageError(Subject + " potrebuje " + Option.Name +
                        (Option.Example.empty() ? "" : " " + Option.Example));
  // The command's own check comes last and can count on the required options being there.
  if (Command.Check) Command.Check(Read);
  return Read;
}

// Spaces, a sign and digits: a whole number, however large.
bool IsWholeNumber(const std::string& Text) {
  std::size_t I = Text.find_first_not_of(' ');
  if (I != std::string::npos && (Text[I] == '+' || Text[I] == '-')) ++I;
  return I < Text.size() && Text.find_first_not_of("0123456789", I) == std::string::npos;
}

// The characters of UTF-8 text, as a terminal sets them side by side.
std::size_t Columns(const std::string& Text) {
  std::size_t Count = 0;
  for (const char Byte : Text)
    if ((static_cast<unsigned char>(Byte) & 0xC0) != 0x80) ++Count;
  return Count;
}

// Text wrapped at Width characters, its lines after the first indented by
// Indent spaces, the first starting at column First; a line break in Text
// starts a new line.
std::string Wrapped(const std::string& Text, std::size_t Indent, std::size_t First, std::size_t Width = 92) {
  std::string Out;
  std::size_t Column = First, Start = 0;
  bool LineStart = true;
  // The limit includes Text.size(), so the last word is handled as well; Start then passes the
  // end. An empty text goes through once and gives just the line break.
  while (Start <= Text.size()) {
    const std::size_t End = std::min(Text.find_first_of(" \n", Start), Text.size());
    const std::string Word = Text.substr(Start, End - Start);
    const std::size_t Length = Columns(Word);
    // The 1 is the space before the word. A word longer than the whole width is not split, as a
    // line's first word is always put down.
    if (!LineStart && Column + 1 + Length > Width) {
      Out += "\n" + std::string(Indent, ' ');
      Column = Indent;
      LineStart = true;
    }
    if (!LineStart) {
      Out += ' ';
      ++Column;
    }
    Out += Word;
    Column += Length;
    LineStart = false;
    // The break in the text starts an indented line of its own; the space that would join the next
    // word is left out because LineStart is set.
    if (End < Text.size() && Text[End] == '\n') {
      Out += "\n" + std::string(Indent, ' ');
      Column = Indent;
      LineStart = true;
    }
    Start = End + 1;
  }
  return Out + "\n";
}

}  // namespace

std::string Paragraph(const std::string& Name, const std::string& Help) {
  // Names shorter than 8 are padded to column 8, where the help's further lines begin too. A
  // longer one such as "generate" gets a single space, and its first line starts at column 9,
  // which Wrapped is told so that it breaks in time.
  const std::string Head = Name.size() < 8 ? Name + std::string(8 - Name.size(), ' ') : Name + " ";
  return Head + Wrapped(Help, 8, Head.size());
}

TOption Flag(std::string Name, std::string Help) {
  TOption Option;
  Option.Name = std::move(Name);
  Option.Help = std::move(Help);
  return Option;
}

// Builds on Flag, as WordOption builds on this, so a field common to all options is filled in one
// place.
TOption Valued(std::string Name, TValueKind Kind, std::string Value, std::string Help, std::string Default) {
  TOption Option = Flag(std::move(Name), std::move(Help));
  Option.Kind = Kind;
  Option.Value = std::move(Value);
  Option.Default = std::move(Default);
  return Option;
}

TOption WordOption(std::string Name, std::vector<std::string> Words, std::string Help, std::string Default) {
  // The placeholder stays empty, which makes ValueText list the words instead.
  TOption Option = Valued(std::move(Name), TValueKind::Words, std::string(), std::move(Help), std::move(Default));
  Option.Words = std::move(Words);
  return Option;
}

// Takes the option by value and returns it changed, so the calls can be nested where a table of
// options is written.
TOption Required(TOption Option, std::string Example) {
  Option.Required = true;
  Option.Example = std::move(Example);
  return Option;
}

TOption Repeated(TOption Option) {
  Option.Repeated = true;
  return Option;
}

// Joins the groups in their order, which is also the order of the usage and the help.
TOptionGroup Options(std::initializer_list<TOptionGroup> Groups) {
  TOptionGroup All;
  for (const TOptionGroup& Group : Groups) All.insert(All.end(), Group.begin(), Group.end());
  return All;
}

// Needs the exact name, without "=value". The pointer leads into this command's Options and holds
// only as long as they are not changed.
const TOption* TCommand::Find(const std::string& OptionName) const {
  for (const TOption& Option : Options)
    if (Option.Name == OptionName) return &Option;
  return nullptr;
}

// "generate grid" gives "generate" and "grid". The part after the last space is added in any case,
// so there is always a first word for callers to take.
std::vector<std::string> TCommand::Words() const {
  std::vector<std::string> Words;
  std::size_t Start = 0;
  for (std::size_t Space = Name.find(' '); Space != std::string::npos; Space = Name.find(' ', Start)) {
    Words.push_back(Name.substr(Start, Space - Start));
    Start = Space + 1;
  }
  Words.push_back(Name.substr(Start));
  return Words;
}

// Of an option given several times the last value counts. One not given falls back to its default,
// so defaults are converted and checked like typed values.
std::string TArguments::Text(const std::string& Name) const {
  const auto Found = FValues.find(Name);
  if (Found != FValues.end()) return Found->second.back();
  const TOption* Option = FCommand.Find(Name);
  return Option != nullptr ? Option->Default : std::string();
}

// Every value in the order kept; unlike Text it does not fall back to the default.
std::vector<std::string> TArguments::All(const std::string& Name) const {
  const auto Found = FValues.find(Name);
  return Found == FValues.end() ? std::vector<std::string>() : Found->second;
}

// Separates three mistakes: no whole number, one below Min and one above the range of int. Text is
// converted first and compared with Min after, as a number may fit an int and still be too small.
int IntegerValue(const std::string& Name, const std::string& Text, int Min) {
  int Value = 0;
  try {
    Value = StrToInt(Text);
  } catch (const EConvertError&) {
    // A whole number beyond the program's range is named as such, with the
    // limit it passes.
    if (!IsWholeNumber(Text)) throw EUsageError(Name + ": „" + VisibleText(Text) + "“ nie je celé číslo");
    // The text is a whole number that did not fit, so a minus sign means it is too small:
    // -99999999999 is reported against Min, 99999999999 against INT_MAX.
    if (Text.find('-') != std::string::npos)
      throw EUsageError(Name + ": " + Text + " je menej ako " + std::to_string(Min));
    throw EUsageError(Name + ": " + Text + " je príliš veľké číslo, najviac sa dá " +
                      std::to_string(INT_MAX));
  }
  if (Value < Min) throw EUsageError(Name + ": " + Text + " je menej ako " + std::to_string(Min));
  return Value;
}

double RealValue(const std::string& Name, const std::string& Text) {
  try {
    // The separator is given as a dot, so the same command line reads alike under any system
    // setting.
    return StrToFloat(Text, '.');
  } catch (const Exception&) {
    throw EUsageError(Name + ": „" + VisibleText(Text) + "“ nie je reálne číslo (s desatinnou bodkou)");
  }
}

int TArguments::Integer(const std::string& Name, int Min) const { return IntegerValue(Name, Text(Name), Min); }

double TArguments::Real(const std::string& Name) const { return RealValue(Name, Text(Name)); }

// The place of the word in the option's own list, so code that maps it to values must keep the
// order of that list. A word not on it is an error that lists the right ones.
std::size_t TArguments::WordIndex(const std::string& Name) const {
  const std::string Given = Text(Name);
  const TOption* Option = FCommand.Find(Name);
  const std::vector<std::string> Words = Option != nullptr ? Option->Words : std::vector<std::string>();
  for (std::size_t I = 0; I < Words.size(); ++I)
    if (Given == Words[I]) return I;
  throw EUsageError(Name + ": „" + VisibleText(Given) + "“ nie je " + WordList(Words, " ani "));
}

bool TArguments::Switch(const std::string& Name) const { return Choice(Name, {true, false}); }

std::string DesignSizeText() {
  return std::to_string(DesignImageWidth) + "x" + std::to_string(DesignImageHeight);
}

void TArguments::Size(int& Width, int& Height) const {
  const std::string Given = Text("--size");
  const std::size_t Cross = Given.find('x');
  try {
    // Thrown only to reach the handler below, so a missing "x" gets the same message as a bad
    // number.
    if (Cross == std::string::npos) throw EConvertError("");
    Width = StrToInt(Given.substr(0, Cross));
    Height = StrToInt(Given.substr(Cross + 1));
  } catch (const EConvertError&) {
    throw EUsageError("--size: „" + VisibleText(Given) + "“ nie je v tvare ŠÍRKAxVÝŠKA");
  }
  if (Width < 1 || Height < 1 || Width > 32768 || Height > 32768)
    throw EUsageError("--size: rozmery musia byť od 1 do 32768 pixelov");
}

// The largest picture drawn: a side of at most MaxImageSide pixels, and at
// most MaxImagePixels pixels (256 MiB at 4 bytes a pixel).
constexpr int MaxImageSide = 16384;
// Both limits apply: 16384 x 4096 has exactly this many pixels and passes, 16384 x 8192 has short
// sides enough but twice the pixels.
constexpr long long MaxImagePixels = 8192LL * 8192;

// Stricter than Size, which lets sides go up to 32768; meant for a surface that is really painted.
// The product is in long long, as two such sides can pass an int.
void TArguments::ImageSize(int& Width, int& Height) const {
  Size(Width, Height);
  if (Width > MaxImageSide || Height > MaxImageSide || (long long)Width * Height > MaxImagePixels)
    throw EUsageError("--size: obrázok môže mať najviac " + std::to_string(MaxImageSide) +
                      " pixelov na stranu a najviac " + CountText(MaxImagePixels) +
                      " pixelov (napríklad 8192x8192)");
}

double TArguments::PictureScale(int Width, int Height) const {
  const double Scale = Real("--zoom");
  // The negated form refuses NaN as well.
  if (!(Scale >= 0.25 && Scale <= 8))
    throw EUsageError("--zoom: zväčšenie môže byť od 0.25 do 8, nie „" + VisibleText(Text("--zoom")) + "“");
  // The limits hold for the enlarged picture, with its sides rounded to whole pixels: 800x600 at 2
  // is tested as 1600x1200. In double the product cannot overflow.
  const double W = std::nearbyint(Width * Scale), H = std::nearbyint(Height * Scale);
  if (W > MaxImageSide || H > MaxImageSide || W * H > double(MaxImagePixels))
    throw EUsageError("--zoom: obrázok " + std::to_string(Width) + "x" + std::to_string(Height) + " zväčšený " +
                      VisibleText(Text("--zoom")) + "-krát by mal viac ako " + std::to_string(MaxImageSide) +
                      " pixelov na stranu alebo viac ako " + CountText(MaxImagePixels) + " pixelov");
  return Scale;
}

TVector TArguments::Point(const std::string& Name) const {
  const std::string Given = Text(Name);
  const std::size_t Comma = Given.find(',');
  // Exactly one comma is allowed. As it separates X from Y, it cannot serve as a decimal comma:
  // "1,5,2" is refused.
  if (Comma == std::string::npos || Given.find(',', Comma + 1) != std::string::npos)
    throw EUsageError(Name + ": „" + VisibleText(Given) + "“ nie je v tvare X,Y");
  return MakeVector(RealValue(Name, Given.substr(0, Comma)), RealValue(Name, Given.substr(Comma + 1)));
}

char TArguments::DecimalSeparator() const {
  // The system's separator applies only when the option is not given.
  if (!Has("--decimal-separator")) return SystemDecimalSeparator();
  const std::string Given = Text("--decimal-separator");
  if (Given != "." && Given != ",")
    throw EUsageError("--decimal-separator: „" + VisibleText(Given) + "“ nie je „.“ ani „,“");
  return Given[0];
}

TRequest ReadCommandLine(const std::vector<std::string>& Arguments, const std::vector<TCommand>& Commands,
                         const std::vector<TCommandFamily>& Families) {
  if (Arguments.empty()) throw EUsageError("chýba príkaz (" + FirstWords(Commands) + "); pozri --help");
  std::string Name = Arguments[0];
  std::size_t First = 1;
  const TCommandFamily* Family = nullptr;
  // The first word decides whether a second one belongs to the command's name.
  for (const TCommandFamily& Each : Families)
    if (Each.Word == Name) Family = &Each;
  if (Family != nullptr) {
    const std::string Known = SecondWords(*Family, Commands);
    // Help right after the family's word is about the whole family; after the second word it is
    // about that one command.
    if (Arguments.size() >= 2 && (Arguments[1] == "--help" || Arguments[1] == "-h")) {
      TRequest Request;
      Request.Kind = TRequest::Help;
      Request.Family = Family;
      return Request;
    }
    if (Arguments.size() < 2 || IsOption(Arguments[1]))
      throw EUsageError("chýba " + Family->Noun + " (" + Known + ")");
    // The two words make the name as the table has it, such as "generate grid", and the reading of
    // options starts behind both.
    Name += " " + Arguments[1];
    First = 2;
    bool Declared = false;
    for (const TCommand& Command : Commands) Declared = Declared || Command.Name == Name;
    // Caught here and not by the search below, so that the message can list the family's known
    // words.
    if (!Declared)
      throw EUsageError("neznámy " + Family->Noun + " „" + VisibleText(Arguments[1]) + "“ (" + Known + ")");
  }
  for (const TCommand& Command : Commands) {
    if (Command.Name != Name) continue;
    TRequest Request;
    // Points to the table's element; the loop takes the commands by reference for this.
    Request.Command = &Command;
    if (AsksForHelp(Command, Arguments, First)) {
      Request.Kind = TRequest::Help;
      return Request;
    }
    Request.Arguments.emplace(ReadArguments(Command, Family, Arguments, First));
    return Request;
  }
  throw EUsageError("neznámy príkaz „" + VisibleText(Name) + "“; pozri --help");
}

// Fills lines with whole options and does not break inside one. The width is counted in
// characters, so accented letters do not shorten a line.
std::string Synopsis(const TCommand& Command, std::size_t Width) {
  std::string Line = std::string("  ") + ProgramName + " " + Command.Name;
  if (!Command.Scene.empty()) Line += " " + Command.Scene;
  // Continued lines start under the first option of the usage's step line.
  const std::size_t Indent = 27;
  std::string Text;
  for (const TOption& Option : Command.Options) {
    const std::string Part = OptionText(Option);
    // The second test is false on a fresh continued line, so an option too long for any line is
    // set there and no blank line is put before it.
    if (Columns(Line) + 1 + Columns(Part) > Width && Columns(Line) > Indent) {
      Text += Line + "\n";
      // One space short of the indent, because each option brings a space in front.
      Line = std::string(Indent - 1, ' ');
    }
    Line += " " + Part;
  }
  return Text + Line + "\n";
}

std::string CommandHelp(const TCommand& Command) {
  std::string Text = "Použitie:\n" + Synopsis(Command) + "\n" + Paragraph(Command.Name, Command.Help) + "\nVoľby:\n";
  std::vector<std::pair<std::string, std::string>> Rows;
  std::string Example;  // an option with its value after "="
  for (const TOption& Option : Command.Options) {
    std::string Help = Option.Help;
    if (!Option.Default.empty()) Help += " (predvolene " + Option.Default + ")";
    if (Option.Required) Help += "; povinná";
    if (Option.Repeated) Help += "; dá sa zadať viackrát";
    const std::string Value = Option.Kind == TValueKind::None ? "" : ValueText(Option);
    // The first option that takes a value serves as the example of the "=" form at the end.
    if (Example.empty() && !Value.empty()) Example = Option.Name + "=" + Value;
    Rows.emplace_back(Option.Name + (Value.empty() ? "" : " " + Value), Help);
  }
  Rows.emplace_back("-h, --help", "vypíše tento návod a skončí");
  std::size_t Widest = 0;
  // The left column is as wide as its longest entry. The help starts at Widest + 4: two spaces
  // before the entry and at least two after it, and wrapped lines return to that column.
  for (const auto& Row : Rows) Widest = std::max(Widest, Columns(Row.first));
  for (const auto& [Left, Right] : Rows)
    Text += "  " + Left + std::string(Widest - Columns(Left) + 2, ' ') + Wrapped(Right, Widest + 4, Widest + 4);
  Text += "\n";
  if (!Command.Scene.empty()) Text += Command.Scene + " „-“ je štandardný vstup. ";
  if (!Example.empty()) Text += "Voľba s hodnotou sa dá zadať aj ako " + Example + ".";
  return Text + "\n";
}

std::string FamilyHelp(const TCommandFamily& Family, const std::vector<TCommand>& Commands) {
  std::string Text = "Použitie:\n", Example;
  for (const TCommand& Command : Commands)
    if (Command.Words().front() == Family.Word) {
      Text += Synopsis(Command);
      // The family's first command in the table serves as the example in the closing line.
      if (Example.empty()) Example = Command.Name;
    }
  return Text + "\n" + Paragraph(Family.Word, Family.Help) + "\nVoľby každého vypíše jeho --help, napríklad " + ProgramName + " " +
         Example + " --help.\n";
}
