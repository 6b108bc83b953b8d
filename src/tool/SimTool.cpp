#include "tool/SimTool.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <set>

#include "platform/qt/BitmapImage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "platform/core/QuotedText.h"
#include "platform/qt/SystemErrorText.h"
#include "platform/qt/SystemLocale.h"
#include "platform/qt/TextFile.h"
#include "platform/core/WorkerPool.h"
#include "scene/DrawingArea.h"
#include "scene/SceneFile.h"
#include "scene/UnitMassSpring.h"
#include "tool/Animate.h"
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
  std::string File;
  std::map<std::string, std::string> Values;
  bool Draw = false;
  std::ostream* Progress = nullptr;  // where long work shows its progress (a terminal), if anywhere

  bool Has(const std::string& Name) const { return Values.count(Name) != 0; }
  std::string Get(const std::string& Name, const std::string& Default) const {
    const auto Found = Values.find(Name);
    return Found == Values.end() ? Default : Found->second;
  }
};

TOptions ParseArguments(const std::vector<std::string>& Arguments) {
  static const std::map<std::string, std::set<std::string>> Allowed = {
      {"step", {"--steps", "--size", "--dt", "--tearing", "--dragged", "--decimal-separator"}},
      {"render", {"--out", "--size", "--weights", "--selected", "--dragged", "--decimal-separator"}},
      {"animate",
       {"--out", "--steps", "--every", "--size", "--tearing", "--weights", "--decimal-separator"}}};
  if (Arguments.empty()) throw EUsageError("chýba príkaz (step, render alebo animate); pozri --help");
  TOptions Options;
  Options.Command = Arguments[0];
  const auto Command = Allowed.find(Options.Command);
  if (Command == Allowed.end()) throw EUsageError("neznámy príkaz „" + Options.Command + "“; pozri --help");
  for (std::size_t I = 1; I < Arguments.size(); ++I) {
    const std::string& Argument = Arguments[I];
    if (Argument == "--draw" && Options.Command == "step") {
      Options.Draw = true;
    } else if (Argument.rfind("--", 0) == 0) {
      if (Command->second.count(Argument) == 0)
        throw EUsageError("neznáma voľba „" + Argument + "“ príkazu " + Options.Command);
      if (I + 1 >= Arguments.size()) throw EUsageError("voľbe " + Argument + " chýba hodnota");
      Options.Values[Argument] = Arguments[++I];
    } else if (Options.File.empty()) {
      Options.File = Argument;
    } else {
      throw EUsageError("nadbytočný argument „" + Argument + "“");
    }
  }
  if (Options.File.empty()) throw EUsageError("chýba súbor so scénou");
  if (Options.Command == "render" && !Options.Has("--out"))
    throw EUsageError("príkaz render potrebuje --out OBRÁZOK.png");
  if (Options.Command == "animate" && !Options.Has("--out"))
    throw EUsageError("príkaz animate potrebuje --out ANIMÁCIA.webp");
  return Options;
}

int IntegerOption(const TOptions& Options, const std::string& Name, int Default, int Min) {
  if (!Options.Has(Name)) return Default;
  const std::string Text = Options.Get(Name, "");
  int Value = 0;
  try {
    Value = StrToInt(Text);
  } catch (const EConvertError&) {
    throw EUsageError(Name + ": „" + Text + "“ nie je celé číslo");
  }
  if (Value < Min) throw EUsageError(Name + ": " + Text + " je menej ako " + std::to_string(Min));
  return Value;
}

bool SwitchOption(const TOptions& Options, const std::string& Name, bool Default) {
  const std::string Text = Options.Get(Name, Default ? "on" : "off");
  if (Text == "on") return true;
  if (Text == "off") return false;
  throw EUsageError(Name + ": „" + Text + "“ nie je on ani off");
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
    throw EUsageError("--size: „" + Text + "“ nie je v tvare ŠÍRKAxVÝŠKA");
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

double DtOption(const TOptions& Options) {
  const std::string Text = Options.Get("--dt", "0.005");
  try {
    return StrToFloat(Text, '.');
  } catch (const Exception&) {
    throw EUsageError("--dt: „" + Text + "“ nie je reálne číslo (s desatinnou bodkou)");
  }
}

char SeparatorOption(const TOptions& Options) {
  if (!Options.Has("--decimal-separator")) return SystemDecimalSeparator();
  const std::string Text = Options.Get("--decimal-separator", "");
  if (Text != "." && Text != ",") throw EUsageError("--decimal-separator: „" + Text + "“ nie je „.“ ani „,“");
  return Text[0];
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
  } catch (const std::bad_alloc&) {
    FailOnFile(FileName, "sa nedá načítať", SystemErrorText(ENOMEM));
  }
}

void CheckIndex(const std::string& Name, int Index, const TMassSpring& Scene) {
  if (Index >= int(Scene.Particles().size()))
    throw EUsageError(Name + ": scéna nemá vrchol " + std::to_string(Index) + " (má " +
                      std::to_string(Scene.Particles().size()) + " vrcholov)");
}

std::string RunStep(const TOptions& Options) {
  const int Steps = IntegerOption(Options, "--steps", 1, 0);
  int Width = 0, Height = 0;
  if (Options.Draw)
    ImageSizeOption(Options, Width, Height);
  else
    SizeOption(Options, Width, Height);
  const double Dt = DtOption(Options);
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
  // Encoded in memory, then written as a scene file is, so that a failure
  // names its cause and never leaves half a picture.
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  const std::string Out = Options.Get("--out", "");
  if (!Image.Bitmap().save(&Buffer, "PNG"))
    throw EInOutError("Súbor „" + FileNameText(QString::fromStdString(Out)) +
                      "“ sa nedá zapísať: obrázok sa nedá zakódovať do PNG.");
  WriteWholeFile(QString::fromStdString(Out), Png);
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
  const std::string Problem = AnimationSettingsProblem(Settings, Width, Height);
  if (!Problem.empty()) throw EUsageError(Problem);

  EnsureGuiApplication();
  TNullImage Surface(Width, Height);
  TMassSpring Scene(&Surface);
  LoadScene(Scene, Options.File, Progress);
  std::unique_ptr<TProgressBar> Bar;
  if (Progress != nullptr) Bar = std::make_unique<TProgressBar>(*Progress, Settings);
  WriteAnimation(Scene, Settings, QString::fromStdString(Options.Get("--out", "")), Bar.get());
}

}  // namespace

std::string SimToolUsage() {
  return "Použitie:\n"
         "  massspring-sim step SÚBOR [--steps N] [--size ŠxV] [--dt SEKUNDY] [--tearing on|off]\n"
         "                           [--dragged INDEX] [--decimal-separator ZNAK] [--draw]\n"
         "  massspring-sim render SÚBOR --out OBRÁZOK.png [--size ŠxV] [--weights on|off]\n"
         "                           [--selected INDEX] [--dragged INDEX] [--decimal-separator ZNAK]\n"
         "  massspring-sim animate SÚBOR --out ANIMÁCIA.webp [--steps N] [--every K] [--size ŠxV]\n"
         "                           [--tearing on|off] [--weights on|off] [--decimal-separator ZNAK]\n"
         "\n"
         "step    načíta scénu, vykoná N krokov simulácie (predvolene 1, s krokom 0.005 s\n"
         "        a s odtrhávaním spojení) a vypíše scénu v textovom tvare súboru.\n"
         "        --draw po každom kroku prekreslí scénu do obrázka v pamäti, ako okno.\n"
         "render  nakreslí scénu raz a uloží ju ako obrázok PNG.\n"
         "animate vykoná N krokov (predvolene 1000) a každých K krokov (predvolene 4) nakreslí\n"
         "        snímku ako render; snímky uloží ako animáciu WebP bez strát, snímka trvá K x 5 ms.\n"
         "        Na termináli ukazuje priebeh na chybovom výstupe.\n"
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
    if (Options.Command == "step") {
      const std::string Text = RunStep(Options);
      errno = 0;
      Out.write(Text.data(), std::streamsize(Text.size()));
    } else if (Options.Command == "animate") {
      RunAnimate(Options, ErrIsTerminal ? &Err : nullptr);
    } else {
      RunRender(Options);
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
