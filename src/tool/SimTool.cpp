#include "tool/SimTool.h"

#include <cerrno>
#include <iostream>
#include <new>

#include "massspring/Version.h"
#include "platform/core/Exceptions.h"
#include "platform/core/QuotedText.h"
#include "platform/core/WorkerPool.h"
#include "tool/Commands.h"
#include "tool/ToolFiles.h"

namespace {

const char* const ProgramName = "massspring-sim";

// Writes Text to Out; a failed write is a failure of the run.
int Answer(const std::string& Text, std::ostream& Out) {
  errno = 0;
  Out << Text;
  FinishOutput(Out);
  return 0;
}

}  // namespace

std::string SimToolUsage() {
  std::string Text = std::string("Použitie:\n  ") + ProgramName + " --help | --version\n  " + ProgramName +
                     " PRÍKAZ --help\n";
  for (const TCommand& Command : ToolCommands()) Text += Synopsis(Command);
  Text += "\n";
  std::string Family;
  for (const TCommand& Command : ToolCommands()) {
    const std::string First = Command.Words().front();
    if (Command.Words().size() == 1) {
      Text += Paragraph(Command.Name, Command.Help);
    } else if (First != Family) {
      Family = First;
      for (const TCommandFamily& Each : ToolFamilies())
        if (Each.Word == First) Text += Paragraph(Each.Word, Each.Help);
    }
  }
  return Text +
         "SÚBOR „-“ je štandardný vstup, --out - štandardný výstup; bez --out píšu step, trace a generate na\n"
         "štandardný výstup. V koncovkách súborov sa veľké a malé písmená nelíšia.\n"
         "Plocha má predvolene " +
         DesignSizeText() +
         " pixelov (zem na y = výška - 30).\n"
         "Desatinný oddeľovač je používateľov, ak ho --decimal-separator (. alebo ,) neurčí.\n"
         "Voľba s hodnotou sa dá zadať aj ako --steps=5. Voľby príkazu vypíše " +
         ProgramName +
         " PRÍKAZ --help.\n"
         "Počet vlákien určuje premenná prostredia MASSSPRING_THREADS (predvolene všetky jadrá).\n";
}

int RunSimTool(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err,
               bool ErrIsTerminal) {
  return RunSimTool(Arguments, std::cin, Out, Err, ErrIsTerminal);
}

int RunSimTool(const std::vector<std::string>& Arguments, std::istream& In, std::ostream& Out, std::ostream& Err,
               bool ErrIsTerminal) {
  std::string Subject;  // what a failure that is not the command line's names
  try {
    if (!Arguments.empty() && (Arguments[0] == "--help" || Arguments[0] == "-h"))
      return Answer(SimToolUsage(), Out);
    if (!Arguments.empty() && Arguments[0] == "--version")
      return Answer(std::string(ProgramName) + " (" MASSSPRING_NAME ") " MASSSPRING_VERSION
                                               "\n" MASSSPRING_LICENSE_LINE "\n",
                    Out);
    const TRequest Request = ReadCommandLine(Arguments, ToolCommands(), ToolFamilies());
    if (Request.Kind == TRequest::Help)
      return Answer(Request.Command != nullptr ? CommandHelp(*Request.Command)
                                               : FamilyHelp(*Request.Family, ToolCommands()),
                    Out);
    const TArguments& Read = *Request.Arguments;
    Subject = SubjectOf(Read);
    // The worker threads, made once; a wrong count is a wrong setting, not a
    // fault of the scene file.
    try {
      TWorkerPool::Shared();
    } catch (const EConvertError& Error) {
      throw EUsageError(Error.Message());
    }
    TToolStreams Streams{In, Out, ErrIsTerminal ? &Err : nullptr};
    errno = 0;
    Read.Command().Run(Read, Streams);
    // Standard output on a full disk or a closed pipe: the output is not
    // all there, which a script must learn from the exit status.
    FinishOutput(Out);
    return 0;
  } catch (const EUsageError& Error) {
    Err << ProgramName << ": " << Error.Message() << "\n";
  } catch (const EInOutError& Error) {
    // Its message names the file already.
    Err << ProgramName << ": " << Error.Message() << "\n";
  } catch (const std::bad_alloc&) {
    Err << ProgramName << ": " << Subject << ": Nedostatok pamäte.\n";
  } catch (const std::exception& Error) {
    Err << ProgramName << ": " << Subject << ": " << Error.what() << "\n";
  }
  return 1;
}
