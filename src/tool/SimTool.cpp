#include "tool/SimTool.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>

#include "massspring/Version.h"
#include "platform/qt/BitmapImage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SlovakCount.h"
#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "platform/core/QuotedText.h"
#include "platform/qt/SystemErrorText.h"
#include "platform/qt/SystemLocale.h"
#include "platform/qt/TextFile.h"
#include "platform/core/WorkerPool.h"
#include "recording/AnimationFile.h"
#include "recording/PictureFile.h"
#include "scene/DrawingArea.h"
#include "scene/SceneFile.h"
#include "scene/UnitMassSpring.h"
#include "shapes/Shapes.h"
#include "tool/Animate.h"
#include "tool/Trace.h"
#include "tool/ProgressLine.h"

namespace {

const char* const ProgramName = "massspring-sim";

// A failure of the command line, reported without a file name.
class EUsageError : public Exception {
 public:
  using Exception::Exception;
};

struct TOptions {
  std::string Command;
  std::string File;  // for generate, the shape
  // The values of each option given, in order; an option that takes one
  // value has the last one given.
  std::map<std::string, std::vector<std::string>> Values;
  bool Draw = false;
  std::ostream* Progress = nullptr;  // where long work shows its progress (a terminal), if anywhere

  bool Has(const std::string& Name) const { return Values.count(Name) != 0; }
  std::string Get(const std::string& Name, const std::string& Default) const {
    const auto Found = Values.find(Name);
    return Found == Values.end() ? Default : Found->second.back();
  }
  std::vector<std::string> All(const std::string& Name) const {
    const auto Found = Values.find(Name);
    return Found == Values.end() ? std::vector<std::string>() : Found->second;
  }
};

const char* const Shapes = "grid, chain, ring alebo bridge";

TOptions ParseArguments(const std::vector<std::string>& Arguments) {
  // The options of each command; generate's by its shape.
  static const std::map<std::string, std::set<std::string>> Allowed = {
      {"step", {"--steps", "--size", "--dt", "--tearing", "--dragged", "--decimal-separator"}},
      {"render", {"--out", "--size", "--weights", "--selected", "--dragged", "--decimal-separator"}},
      {"animate",
       {"--out", "--steps", "--every", "--size", "--tearing", "--weights", "--decimal-separator"}},
      {"trace",
       {"--out", "--steps", "--every", "--vertex", "--size", "--tearing", "--decimal-separator"}},
      {"generate grid",
       {"--columns", "--rows", "--spacing", "--mass", "--fixed", "--diagonals", "--at", "--out",
        "--decimal-separator"}},
      {"generate chain",
       {"--vertices", "--spacing", "--mass", "--fixed", "--at", "--out", "--decimal-separator"}},
      {"generate ring",
       {"--vertices", "--radius", "--mass", "--spokes", "--at", "--out", "--decimal-separator"}},
      {"generate bridge",
       {"--panels", "--width", "--height", "--mass", "--at", "--out", "--decimal-separator"}}};
  static const std::map<std::string, std::vector<std::string>> Required = {
      {"generate grid", {"--columns", "--rows"}},
      {"generate chain", {"--vertices"}},
      {"generate ring", {"--vertices", "--radius"}},
      {"generate bridge", {"--panels"}}};
  if (Arguments.empty())
    throw EUsageError("chýba príkaz (step, render, animate, trace alebo generate); pozri --help");
  TOptions Options;
  Options.Command = Arguments[0];
  std::size_t First = 1;
  if (Options.Command == "generate") {
    if (Arguments.size() < 2 || Arguments[1].rfind("--", 0) == 0)
      throw EUsageError(std::string("chýba tvar (") + Shapes + ")");
    Options.File = Arguments[1];
    Options.Command += " " + Options.File;
    if (Allowed.count(Options.Command) == 0)
      throw EUsageError("neznámy tvar „" + VisibleText(Options.File) + "“ (" + Shapes + ")");
    First = 2;
  }
  const auto Command = Allowed.find(Options.Command);
  if (Command == Allowed.end()) throw EUsageError("neznámy príkaz „" + VisibleText(Options.Command) + "“; pozri --help");
  for (std::size_t I = First; I < Arguments.size(); ++I) {
    const std::string& Argument = Arguments[I];
    if (Argument == "--draw" && Options.Command == "step") {
      Options.Draw = true;
    } else if (Argument.rfind("--", 0) == 0) {
      if (Command->second.count(Argument) == 0)
        throw EUsageError("neznáma voľba „" + VisibleText(Argument) + "“ príkazu " + Options.Command);
      if (I + 1 >= Arguments.size()) throw EUsageError("voľbe " + Argument + " chýba hodnota");
      Options.Values[Argument].push_back(Arguments[++I]);
    } else if (Options.File.empty()) {
      Options.File = Argument;
    } else {
      throw EUsageError("nadbytočný argument „" + VisibleText(Argument) + "“");
    }
  }
  if (Options.File.empty()) throw EUsageError("chýba súbor so scénou");
  if (Options.Command == "render" && !Options.Has("--out"))
    throw EUsageError("príkaz render potrebuje --out OBRÁZOK.png");
  if (Options.Command == "animate" && !Options.Has("--out"))
    throw EUsageError("príkaz animate potrebuje --out ANIMÁCIA.webp");
  // The format is the ending's, known before any work. A name that cannot
  // be written at all (a folder, a pipe, a folder that is not there) is
  // refused for that.
  const QString Out = QString::fromStdString(Options.Get("--out", ""));
  TAnimationFormat Format;
  const bool Picture = Options.Command == "render", Animation = Options.Command == "animate";
  if ((Picture && !IsPictureFileName(Out)) || (Animation && !AnimationFormatOf(Out, Format))) {
    CheckWritableFile(Out);
    throw EUsageError(std::string("--out: ") + (Picture ? "obrázok" : "animácia") +
                      " sa zapíše do súboru s koncovkou " + (Picture ? PictureEndings() : AnimationEndings()) +
                      ", nie do „" + FileNameText(Out) + "“");
  }
  const auto Needed = Required.find(Options.Command);
  if (Needed != Required.end())
    for (const std::string& Name : Needed->second)
      if (!Options.Has(Name)) throw EUsageError("tvar " + Options.File + " potrebuje " + Name);
  return Options;
}

// Spaces, a sign and digits: a whole number, however large.
bool IsWholeNumber(const std::string& Text) {
  std::size_t I = Text.find_first_not_of(' ');
  if (I != std::string::npos && (Text[I] == '+' || Text[I] == '-')) ++I;
  return I < Text.size() && Text.find_first_not_of("0123456789", I) == std::string::npos;
}

int IntegerValue(const std::string& Name, const std::string& Text, int Min) {
  int Value = 0;
  try {
    Value = StrToInt(Text);
  } catch (const EConvertError&) {
    // A whole number beyond the program's range is named as such, with the
    // limit it passes.
    if (!IsWholeNumber(Text)) throw EUsageError(Name + ": „" + VisibleText(Text) + "“ nie je celé číslo");
    if (Text.find('-') != std::string::npos)
      throw EUsageError(Name + ": " + Text + " je menej ako " + std::to_string(Min));
    throw EUsageError(Name + ": " + Text + " je príliš veľké číslo, najviac sa dá " +
                      std::to_string(INT_MAX));
  }
  if (Value < Min) throw EUsageError(Name + ": " + Text + " je menej ako " + std::to_string(Min));
  return Value;
}

int IntegerOption(const TOptions& Options, const std::string& Name, int Default, int Min) {
  return Options.Has(Name) ? IntegerValue(Name, Options.Get(Name, ""), Min) : Default;
}

// One of the words of Choices, given as the option's value.
template <typename TValue>
TValue ChoiceOption(const TOptions& Options, const std::string& Name,
                    std::initializer_list<std::pair<const char*, TValue>> Choices, TValue Default) {
  if (!Options.Has(Name)) return Default;
  const std::string Text = Options.Get(Name, "");
  std::string Words;  // "top, corners ani none"
  std::size_t Left = Choices.size();
  for (const auto& [Word, Value] : Choices) {
    if (Text == Word) return Value;
    Words += Word;
    --Left;
    Words += Left > 1 ? ", " : Left == 1 ? " ani " : "";
  }
  throw EUsageError(Name + ": „" + VisibleText(Text) + "“ nie je " + Words);
}

bool SwitchOption(const TOptions& Options, const std::string& Name, bool Default) {
  return ChoiceOption(Options, Name, {std::pair("on", true), std::pair("off", false)}, Default);
}

// A real number with a point as its decimal separator.
double RealValue(const std::string& Name, const std::string& Text) {
  try {
    return StrToFloat(Text, '.');
  } catch (const Exception&) {
    throw EUsageError(Name + ": „" + VisibleText(Text) + "“ nie je reálne číslo (s desatinnou bodkou)");
  }
}

double RealOption(const TOptions& Options, const std::string& Name, double Default) {
  return Options.Has(Name) ? RealValue(Name, Options.Get(Name, "")) : Default;
}

// The drawing area's design size as --size writes it: 679x530.
std::string DesignSizeText() {
  return std::to_string(DesignImageWidth) + "x" + std::to_string(DesignImageHeight);
}

void SizeOption(const TOptions& Options, int& Width, int& Height) {
  const std::string Text = Options.Get("--size", DesignSizeText());
  const std::size_t Cross = Text.find('x');
  try {
    if (Cross == std::string::npos) throw EConvertError("");
    Width = StrToInt(Text.substr(0, Cross));
    Height = StrToInt(Text.substr(Cross + 1));
  } catch (const EConvertError&) {
    throw EUsageError("--size: „" + VisibleText(Text) + "“ nie je v tvare ŠÍRKAxVÝŠKA");
  }
  if (Width < 1 || Height < 1 || Width > 32768 || Height > 32768)
    throw EUsageError("--size: rozmery musia byť od 1 do 32768 pixelov");
}

// The largest picture drawn: a side of at most MaxImageSide pixels, and at
// most MaxImagePixels pixels (256 MiB at 4 bytes a pixel).
constexpr int MaxImageSide = 16384;
constexpr long long MaxImagePixels = 8192LL * 8192;

// The size of a picture that is drawn (render, animate, step --draw).
void ImageSizeOption(const TOptions& Options, int& Width, int& Height) {
  SizeOption(Options, Width, Height);
  if (Width > MaxImageSide || Height > MaxImageSide || (long long)Width * Height > MaxImagePixels)
    throw EUsageError("--size: obrázok môže mať najviac " + std::to_string(MaxImageSide) +
                      " pixelov na stranu a najviac " + CountText(MaxImagePixels) +
                      " pixelov (napríklad 8192x8192)");
}

char SeparatorOption(const TOptions& Options) {
  if (!Options.Has("--decimal-separator")) return SystemDecimalSeparator();
  const std::string Text = Options.Get("--decimal-separator", "");
  if (Text != "." && Text != ",") throw EUsageError("--decimal-separator: „" + VisibleText(Text) + "“ nie je „.“ ani „,“");
  return Text[0];
}

// --at X,Y: a point, its coordinates with a point as decimal separator.
TVector AtOption(const TOptions& Options) {
  const std::string Text = Options.Get("--at", "20,20");
  const std::size_t Comma = Text.find(',');
  if (Comma == std::string::npos || Text.find(',', Comma + 1) != std::string::npos)
    throw EUsageError("--at: „" + VisibleText(Text) + "“ nie je v tvare X,Y");
  return MakeVector(RealValue("--at", Text.substr(0, Comma)), RealValue("--at", Text.substr(Comma + 1)));
}

// Fonts and images need a GUI application object; the tool makes one only
// when it draws, on the offscreen platform unless another was chosen.
void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's own notes about the environment (no runtime folder, no display)
  // would only clutter the tool's error stream.
  qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type == QtFatalMsg) std::fputs(qPrintable(Message + "\n"), stderr);
  });
  static int Argc = 1;
  static char Name[] = "massspring-sim";
  static char* Argv[] = {Name, nullptr};
  static std::unique_ptr<QGuiApplication> Application(new QGuiApplication(Argc, Argv));
}

// The scene file, loaded as the load command loads it. Progress, when given,
// shows a bar there once the load takes long.
void LoadScene(TMassSpring& Scene, const std::string& File, std::ostream* Progress = nullptr) {
  const QString FileName = QString::fromStdString(File);
  std::unique_ptr<TTerminalProgress> Bar;
  if (Progress != nullptr) Bar = std::make_unique<TTerminalProgress>(*Progress, "načítanie");
  // Reading the file is quick beside reading its text.
  TProgressStage Reading(Bar.get(), 0, 100), Parsing(Bar.get(), 100, 1000);
  const std::string Text = ReadSceneFile(FileName, &Reading);
  try {
    Scene.LoadFromText(Text, true, &Parsing);
  } catch (const ESceneTextError& Error) {
    // Not even its first record reads: no scene file at all (a picture,
    // some other text); said first, the detail after. Saved with the other
    // separator, it is read with the option that names it.
    const std::string Other = FormatSettings.DecimalSeparator == ',' ? "." : ",";
    const std::string Hint =
        Error.OtherSeparator ? " Prečíta ho voľba „--decimal-separator " + Other + "“." : std::string();
    if (!Error.FirstRecord && Hint.empty()) throw;
    throw EConvertError((Error.FirstRecord ? "nie je súbor scény. " : "") + Error.Message() + Hint);
  } catch (const std::bad_alloc&) {
    FailOnFile(FileName, "sa nedá načítať", SystemErrorText(ENOMEM));
  }
}

void CheckIndex(const std::string& Name, int Index, const TMassSpring& Scene) {
  if (Index >= int(Scene.Particles().size()))
    throw EUsageError(Name + ": scéna nemá vrchol " + std::to_string(Index) + " (má " +
                      CountOf((long long)Scene.Particles().size(), NounVertex) + ")");
}

std::string RunStep(const TOptions& Options) {
  const int Steps = IntegerOption(Options, "--steps", 1, 0);
  int Width = 0, Height = 0;
  if (Options.Draw)
    ImageSizeOption(Options, Width, Height);
  else
    SizeOption(Options, Width, Height);
  const double Dt = RealOption(Options, "--dt", StepSeconds);
  const bool Tearing = SwitchOption(Options, "--tearing", true);
  const int Dragged = IntegerOption(Options, "--dragged", -1, -1);
  FormatSettings.DecimalSeparator = SeparatorOption(Options);

  std::unique_ptr<TImage> Image;
  if (Options.Draw) {
    EnsureGuiApplication();
    auto Bitmap = std::make_unique<TBitmapImage>();
    Bitmap->SetSize(Width, Height);
    Image = std::move(Bitmap);
  } else {
    Image = std::make_unique<TNullImage>(Width, Height);
  }
  TMassSpring Scene(Image.get());
  LoadScene(Scene, Options.File, Options.Progress);
  CheckIndex("--dragged", Dragged, Scene);
  Scene.SetDragged(Dragged);
  for (int I = 1; I <= Steps; ++I) NumberedStep(Scene, Tearing, Dt, I);
  std::unique_ptr<TTerminalProgress> Bar;
  if (Options.Progress != nullptr) Bar = std::make_unique<TTerminalProgress>(*Options.Progress, "zápis");
  return Scene.SaveToText(Bar.get()) + "\r\n";
}

// The CSV of the listed vertices (or of all) every K steps.
std::string RunTrace(const TOptions& Options) {
  TTraceSettings Settings;
  Settings.Steps = IntegerOption(Options, "--steps", Settings.Steps, 0);
  Settings.Every = IntegerOption(Options, "--every", Settings.Every, 1);
  for (const std::string& Text : Options.All("--vertex"))
    Settings.Vertices.push_back(IntegerValue("--vertex", Text, 0));
  int Width = 0, Height = 0;
  SizeOption(Options, Width, Height);
  Settings.Tearing = SwitchOption(Options, "--tearing", true);
  FormatSettings.DecimalSeparator = SeparatorOption(Options);

  TNullImage Image(Width, Height);
  TMassSpring Scene(&Image);
  LoadScene(Scene, Options.File);
  for (const int Vertex : Settings.Vertices) CheckIndex("--vertex", Vertex, Scene);
  if (Options.Has("--out")) CheckWritableFile(QString::fromStdString(Options.Get("--out", "")));
  return TraceScene(Scene, Settings);
}

// The shape generate names, from its options (the generator checks them).
TShape ShapeOption(const TOptions& Options) {
  const std::string& Name = Options.File;
  if (Name == "grid") {
    TGridShape Grid;
    Grid.Columns = IntegerOption(Options, "--columns", Grid.Columns, INT_MIN);
    Grid.Rows = IntegerOption(Options, "--rows", Grid.Rows, INT_MIN);
    Grid.Spacing = RealOption(Options, "--spacing", Grid.Spacing);
    Grid.Mass = RealOption(Options, "--mass", Grid.Mass);
    Grid.Fixed = ChoiceOption(Options, "--fixed",
                              {std::pair("top", TGridFixed::Top), std::pair("corners", TGridFixed::Corners),
                               std::pair("none", TGridFixed::None)},
                              Grid.Fixed);
    Grid.Diagonals = ChoiceOption(Options, "--diagonals",
                                  {std::pair("none", TDiagonals::None), std::pair("one", TDiagonals::One),
                                   std::pair("both", TDiagonals::Both)},
                                  Grid.Diagonals);
    return Grid;
  }
  if (Name == "chain") {
    TChainShape Chain;
    Chain.Vertices = IntegerOption(Options, "--vertices", Chain.Vertices, INT_MIN);
    Chain.Spacing = RealOption(Options, "--spacing", Chain.Spacing);
    Chain.Mass = RealOption(Options, "--mass", Chain.Mass);
    Chain.Fixed = ChoiceOption(Options, "--fixed",
                               {std::pair("first", TChainFixed::First), std::pair("both", TChainFixed::Both),
                                std::pair("none", TChainFixed::None)},
                               Chain.Fixed);
    return Chain;
  }
  if (Name == "ring") {
    TRingShape Ring;
    Ring.Vertices = IntegerOption(Options, "--vertices", Ring.Vertices, INT_MIN);
    Ring.Radius = RealOption(Options, "--radius", Ring.Radius);
    Ring.Mass = RealOption(Options, "--mass", Ring.Mass);
    Ring.Spokes = SwitchOption(Options, "--spokes", Ring.Spokes);
    return Ring;
  }
  TBridgeShape Bridge;
  Bridge.Panels = IntegerOption(Options, "--panels", Bridge.Panels, INT_MIN);
  Bridge.Width = RealOption(Options, "--width", Bridge.Width);
  Bridge.Height = RealOption(Options, "--height", Bridge.Height);
  Bridge.Mass = RealOption(Options, "--mass", Bridge.Mass);
  return Bridge;
}

// The scene text of the shape alone, as step writes a scene.
std::string RunGenerate(const TOptions& Options) {
  const TShape Shape = ShapeOption(Options);
  const TVector At = AtOption(Options);
  FormatSettings.DecimalSeparator = SeparatorOption(Options);
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  try {
    AddShape(Scene, Shape, At);
  } catch (const EShapeError& Error) {
    throw EUsageError("--" + Error.Parameter() + ": " + Error.Message());
  }
  return Scene.SaveToText() + "\r\n";
}

void RunRender(const TOptions& Options) {
  int Width = 0, Height = 0;
  ImageSizeOption(Options, Width, Height);
  const bool Weights = SwitchOption(Options, "--weights", true);
  const int Selected = IntegerOption(Options, "--selected", -1, -1);
  const int Dragged = IntegerOption(Options, "--dragged", -1, -1);
  FormatSettings.DecimalSeparator = SeparatorOption(Options);

  EnsureGuiApplication();
  TBitmapImage Image;
  Image.SetSize(Width, Height);
  TMassSpring Scene(&Image);
  LoadScene(Scene, Options.File, Options.Progress);
  CheckIndex("--selected", Selected, Scene);
  CheckIndex("--dragged", Dragged, Scene);
  Scene.SetSelected(Selected);
  Scene.SetDragged(Dragged);
  Scene.SetShowWeights(Weights);
  Scene.Draw();
  WritePicture(Image.Bitmap(), QString::fromStdString(Options.Get("--out", "")));
}

// The progress bar goes to Progress when it is given (standard error on a
// terminal).
void RunAnimate(const TOptions& Options, std::ostream* Progress) {
  TAnimationSettings Settings;
  Settings.Steps = IntegerOption(Options, "--steps", Settings.Steps, 0);
  Settings.Every = IntegerOption(Options, "--every", Settings.Every, 1);
  int Width = 0, Height = 0;
  ImageSizeOption(Options, Width, Height);
  Settings.Tearing = SwitchOption(Options, "--tearing", true);
  Settings.Weights = SwitchOption(Options, "--weights", true);
  FormatSettings.DecimalSeparator = SeparatorOption(Options);
  const QString Out = QString::fromStdString(Options.Get("--out", ""));
  TAnimationFormat Format = TAnimationFormat::WebP;
  AnimationFormatOf(Out, Format);
  const std::string Problem = AnimationSettingsProblem(Settings, Width, Height, Format);
  if (!Problem.empty()) throw EUsageError(Problem);

  EnsureGuiApplication();
  TNullImage Surface(Width, Height);
  TMassSpring Scene(&Surface);
  LoadScene(Scene, Options.File, Progress);
  std::unique_ptr<TProgressBar> Bar;
  if (Progress != nullptr) Bar = std::make_unique<TProgressBar>(*Progress, Settings);
  WriteAnimation(Scene, Settings, Out, Bar.get());
}

}  // namespace

std::string SimToolUsage() {
  return "Použitie:\n"
         "  massspring-sim --help | --version\n"
         "  massspring-sim step SÚBOR [--steps N] [--size ŠxV] [--dt SEKUNDY] [--tearing on|off]\n"
         "                           [--dragged INDEX] [--decimal-separator ZNAK] [--draw]\n"
         "  massspring-sim render SÚBOR --out OBRÁZOK [--size ŠxV] [--weights on|off]\n"
         "                           [--selected INDEX] [--dragged INDEX] [--decimal-separator ZNAK]\n"
         "  massspring-sim animate SÚBOR --out ANIMÁCIA [--steps N] [--every K] [--size ŠxV]\n"
         "                           [--tearing on|off] [--weights on|off] [--decimal-separator ZNAK]\n"
         "  massspring-sim trace SÚBOR [--steps N] [--every K] [--vertex INDEX]... [--out STOPA.csv]\n"
         "                           [--size ŠxV] [--tearing on|off] [--decimal-separator ZNAK]\n"
         "  massspring-sim generate grid --columns C --rows R [--spacing S] [--mass M]\n"
         "                           [--fixed top|corners|none] [--diagonals none|one|both]\n"
         "  massspring-sim generate chain --vertices N [--spacing S] [--mass M] [--fixed first|both|none]\n"
         "  massspring-sim generate ring --vertices N --radius R [--mass M] [--spokes on|off]\n"
         "  massspring-sim generate bridge --panels N [--width W] [--height H] [--mass M]\n"
         "      generate má aj voľby [--at X,Y] [--out SÚBOR] [--decimal-separator ZNAK]\n"
         "\n"
         "step    načíta scénu, vykoná N krokov simulácie (predvolene 1, s krokom 0.005 s\n"
         "        a s odtrhávaním spojení) a vypíše scénu v textovom tvare súboru.\n"
         "        --draw po každom kroku prekreslí scénu do obrázka v pamäti, ako okno.\n"
         "render  nakreslí scénu raz a uloží ju ako obrázok vo formáte podľa koncovky súboru:\n"
         "        PNG (.png), JPEG (.jpg, .jpeg), BMP (.bmp) alebo WebP bez strát (.webp).\n"
         "animate vykoná N krokov (predvolene 1000) a každých K krokov (predvolene 4) nakreslí\n"
         "        snímku ako render; snímky uloží podľa koncovky súboru ako animáciu WebP bez strát\n"
         "        (.webp), animáciu GIF (.gif) alebo video MP4 (.mp4); snímka trvá K x 5 ms.\n"
         "        Na termináli ukazuje priebeh na chybovom výstupe.\n"
         "trace   vykoná N krokov (predvolene 1000) ako step a zapíše CSV s hlavičkou\n"
         "        step,time,vertex,mass,x,y,vx,vy: pre krok 0 a každý K-ty krok (predvolene 1)\n"
         "        riadok za každý zadaný vrchol (bez --vertex za všetky); čas v sekundách, rýchlosť\n"
         "        v pixeloch za krok, čísla s bodkou v najkratšom presnom tvare.\n"
         "generate vytvorí tvar s ľavým horným rohom v bode --at (predvolene 20,20) a vypíše ho\n"
         "        ako scénu. Predvolene: rozostup 20, hmotnosť 1 (0 = pevné vrcholy); mriežka\n"
         "        s pevným horným radom bez uhlopriečok, reťaz s pevným prvým vrcholom, kruh\n"
         "        so spicami do stredu, most s poľami 40 x 35 a pevnými koncami.\n"
         "Bez --out píšu trace a generate na štandardný výstup. V koncovkách súborov sa veľké\n"
         "a malé písmená nelíšia.\n"
         "Plocha má predvolene " +
         DesignSizeText() +
         " pixelov (zem na y = výška - 30).\n"
         "Desatinný oddeľovač je používateľov, ak ho --decimal-separator (. alebo ,) neurčí.\n"
         "Počet vlákien určuje premenná prostredia MASSSPRING_THREADS (predvolene všetky jadrá).\n";
}

int RunSimTool(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err,
               bool ErrIsTerminal) {
  if (!Arguments.empty() && (Arguments[0] == "--help" || Arguments[0] == "-h")) {
    Out << SimToolUsage();
    return 0;
  }
  if (!Arguments.empty() && Arguments[0] == "--version") {
    Out << ProgramName << " (" MASSSPRING_NAME ") " MASSSPRING_VERSION "\n" MASSSPRING_LICENSE_LINE "\n";
    return 0;
  }
  TOptions Options;
  try {
    Options = ParseArguments(Arguments);
    if (ErrIsTerminal) Options.Progress = &Err;
    // The worker threads, made once; a wrong count is a wrong setting, not a
    // fault of the scene file.
    try {
      TWorkerPool::Shared();
    } catch (const EConvertError& Error) {
      throw EUsageError(Error.Message());
    }
    if (Options.Command == "animate") {
      RunAnimate(Options, ErrIsTerminal ? &Err : nullptr);
    } else if (Options.Command == "render") {
      RunRender(Options);
    } else {
      // A text: the scene of step or generate, the CSV of trace; to --out
      // (written whole or not at all) or to standard output.
      const std::string Text = Options.Command == "step"    ? RunStep(Options)
                               : Options.Command == "trace" ? RunTrace(Options)
                                                            : RunGenerate(Options);
      if (Options.Has("--out")) {
        WriteWholeFile(QString::fromStdString(Options.Get("--out", "")), {Text});
      } else {
        errno = 0;
        Out.write(Text.data(), std::streamsize(Text.size()));
      }
    }
    Out.flush();
    // Standard output on a full disk or a closed pipe: the scene is not all
    // there, which a script must learn from the exit status.
    if (!Out)
      throw EInOutError("Štandardný výstup sa nedá zapísať: " +
                        (errno != 0 ? SystemErrorText(errno) : std::string("zápis zlyhal")) + ".");
    return 0;
  } catch (const EUsageError& Error) {
    Err << ProgramName << ": " << Error.Message() << "\n";
  } catch (const EInOutError& Error) {
    // Its message names the file already.
    Err << ProgramName << ": " << Error.Message() << "\n";
  } catch (const std::bad_alloc&) {
    Err << ProgramName << ": " << VisibleText(Options.File) << ": Nedostatok pamäte.\n";
  } catch (const std::exception& Error) {
    Err << ProgramName << ": " << VisibleText(Options.File) << ": " << Error.what() << "\n";
  }
  return 1;
}
