/*
 * Carries scenes and results between the commands and files or standard streams, and turns
 * failures into messages that name their source. The name "-" stands for a standard stream in both
 * directions, and a missing --out also means standard output. Writing there takes two steps:
 * WriteOutput clears errno and writes, and FinishOutput later flushes and reports a failure. As
 * errno is shared, calls that may set it should not come between them. EnsureGuiApplication stands
 * apart and makes the one Qt application object that drawing needs.
 */
#include "tool/ToolFiles.h"

#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <istream>
#include <memory>
#include <new>

#include "platform/core/NumberText.h"
#include "platform/core/QuotedText.h"
#include "platform/core/SlovakCount.h"
#include "platform/qt/SystemErrorText.h"
#include "platform/qt/TextFile.h"
#include "scene/SceneFile.h"
#include "scene/UnitMassSpring.h"
#include "tool/ProgressLine.h"

const char* const StandardStream = "-";

namespace {

const char* const StandardInput = "Štandardný vstup";

// Standard input whole, up to one byte past the limit of a scene file.
std::string ReadStandardInput(std::istream& In) {
  std::string Bytes;
  try {
    char Piece[65536];
    errno = 0;
    // The last, short piece makes read fail although it brought bytes, so gcount is asked too: of
    // 70000 bytes the first round takes 65536, the second 4464, and the third ends the loop.
    while (In.read(Piece, sizeof Piece) || In.gcount() > 0) {
      Bytes.append(Piece, std::size_t(In.gcount()));
      // Tested after each piece, so endless input is stopped instead of filling the memory. Input
      // of exactly the limit still passes.
      if (std::int64_t(Bytes.size()) > kMaxSceneFileBytes)
        throw EInOutError(std::string(StandardInput) + " sa nedá načítať: je dlhší, ako sa načíta (najviac " +
                          CountText(kMaxSceneFileBytes) + " " + NounForm(kMaxSceneFileBytes, NounByte) + ", " +
                          std::to_string(kMaxSceneFileBytes >> 20) + " MiB).");
    }
  } catch (const std::bad_alloc&) {
    throw EInOutError(std::string(StandardInput) + " sa nedá načítať: " + SystemErrorText(ENOMEM) + ".");
  }
  // The end of input sets the eof and fail bits too, so only bad() tells a real reading error. A
  // zero errno gives general words instead of a wrong reason.
  if (In.bad())
    throw EInOutError(std::string(StandardInput) + " sa nedá prečítať: " +
                      (errno != 0 ? SystemErrorText(errno) : std::string("čítanie zlyhalo")) + ".");
  return Bytes;
}

}  // namespace

void LoadScene(TMassSpring& Scene, const std::string& File, std::istream& In, std::ostream* Progress) {
  const QString FileName = QString::fromStdString(File);
  std::unique_ptr<TTerminalProgress> Bar;
  if (Progress != nullptr) Bar = std::make_unique<TTerminalProgress>(*Progress, "načítanie");
  // Reading the file is quick beside reading its text.
  TProgressStage Reading(Bar.get(), 0, 100), Parsing(Bar.get(), 100, 1000);
  // Only a file reports to Reading; with standard input the first progress comes from parsing.
  const std::string Text = File == StandardStream ? SceneTextOf(ReadStandardInput(In), StandardInput)
                                                  : ReadSceneFile(FileName, &Reading);
  try {
    Scene.LoadFromText(Text, true, &Parsing);
  } catch (const ESceneTextError& Error) {
    // Not even its first record reads: no scene file at all (a picture,
    // some other text); said first, the detail after. Saved with the other
    // separator, it is read with the option that names it.
    const std::string Other = FormatSettings.DecimalSeparator == ',' ? "." : ",";
    const std::string Hint =
        Error.OtherSeparator ? " Prečíta ho voľba „--decimal-separator " + Other + "“." : std::string();
    // With nothing to add, the error goes on unchanged.
    if (!Error.FirstRecord && Hint.empty()) throw;
    throw EConvertError((Error.FirstRecord ? "nie je súbor scény. " : "") + Error.Message() + Hint);
  } catch (const std::bad_alloc&) {
    if (File == StandardStream)
      throw EInOutError(std::string(StandardInput) + " sa nedá načítať: " + SystemErrorText(ENOMEM) + ".");
    FailOnFile(FileName, "sa nedá načítať", SystemErrorText(ENOMEM));
  }
}

void CheckIndex(const std::string& Name, int Index, const TMassSpring& Scene) {
  // Only the upper end is tested, so that -1, no vertex, passes.
  if (Index >= int(Scene.Particles().size()))
    throw EUsageError(Name + ": scéna nemá vrchol " + std::to_string(Index) + " (má " +
                      CountOf((long long)Scene.Particles().size(), NounVertex) + ")");
}

std::string SubjectOf(const TArguments& Arguments) {
  if (Arguments.Command().Scene.empty()) return Arguments.Command().Words().back();
  if (Arguments.Scene() == StandardStream) return "štandardný vstup";
  return VisibleText(Arguments.Scene());
}

bool ToStandardOutput(const TArguments& Arguments) {
  return !Arguments.Has("--out") || Arguments.Text("--out") == StandardStream;
}

void CheckOutput(const TArguments& Arguments) {
  if (!ToStandardOutput(Arguments)) CheckWritableFile(QString::fromStdString(Arguments.Text("--out")));
}

void WriteOutput(const TArguments& Arguments, TToolStreams& Streams, std::string_view Bytes) {
  if (ToStandardOutput(Arguments)) {
    errno = 0;
    // The stream's state is not looked at here; a failure stays in it until FinishOutput.
    Streams.Out.write(Bytes.data(), std::streamsize(Bytes.size()));
  } else {
    WriteWholeFile(QString::fromStdString(Arguments.Text("--out")), {Bytes});
  }
}

void CheckWritten(const std::ostream& Out) {
  if (!Out)
    throw EInOutError("Štandardný výstup sa nedá zapísať: " +
                      (errno != 0 ? SystemErrorText(errno) : std::string("zápis zlyhal")) + ".");
}

void FinishOutput(std::ostream& Out) {
  // Buffered bytes may fail only when they are flushed, so the check has to follow.
  Out.flush();
  CheckWritten(Out);
}

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Must precede the application object, which reads it when made; a platform the user has chosen
  // is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's own notes about the environment (no runtime folder, no display)
  // would only clutter the tool's error stream.
  qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type == QtFatalMsg) std::fputs(qPrintable(Message + "\n"), stderr);
  });
  // Static because Qt keeps referring to argc and argv as long as the application object lives.
  static int Argc = 1;
  static char Name[] = "massspring-sim";
  static char* Argv[] = {Name, nullptr};
  static std::unique_ptr<QGuiApplication> Application(new QGuiApplication(Argc, Argv));
}
