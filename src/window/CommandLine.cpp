/*
 * Turns the window program's arguments into a TCommandLine and answers those that end without a
 * window. Arguments straight from main() are first stripped of Qt's options and then parsed; a
 * list that Qt has already cleaned can go to the parser directly. Parsing makes two passes, one
 * looking only for help and version, the next collecting the speed and the file and stopping at
 * the first mistake. The result is either a request to open the window or something for
 * AnswerCommandLine to print and turn into an exit status.
 */
#include "window/CommandLine.h"

#include "massspring/Version.h"
#include "platform/core/QuotedText.h"
#include "platform/core/SlovakCount.h"
#include "window/time/Speed.h"

namespace {

const QString ProgramName = QStringLiteral("massspring");

// Qt's own options, which Qt takes out of the arguments when it starts (its
// platforms', the windows', the widgets'); those with a value take the next
// argument or "=value". Qt reads them with one dash or two.
const char* const QtOptionsWithValue[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qwindowgeometry",
                                          "geometry",
                                          "qwindowtitle",
                                          "title",
                                          "qwindowicon",
                                          "icon",
                                          "session",
                                          "display",
                                          "name",
                                          "visual",
                                          "style",
                                          "stylesheet",
                                          "qmljsdebugger"};
// These match only as a whole word and leave the next argument alone, so "-reverse a.txt" still
// keeps a.txt.
const char* const QtOptionsAlone[] = {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};

// The arguments without Qt's options, as Qt leaves them, up to "--".
QStringList WithoutQtOptions(const QStringList& Arguments) {
  // For "massspring -platform offscreen a.txt" the result is "massspring a.txt": the option
  // matches by name and its value is skipped with it.
  QStringList Left;
  for (qsizetype I = 0; I < Arguments.size(); ++I) {
    const QString& Argument = Arguments.at(I);
    if (I == 0 || !Argument.startsWith(QLatin1Char('-')) || Argument == QStringLiteral("--")) {
      Left << Argument;
      // The "--" itself is kept, because ParseCommandLine needs it to tell files from options.
      if (I > 0 && Argument == QStringLiteral("--")) return Left + Arguments.mid(I + 1);
      continue;
    }
    const QString Name = Argument.mid(Argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    bool Taken = false;
    for (const char* Option : QtOptionsWithValue) {
      const QString Qt = QString::fromLatin1(Option);
      if (Name == Qt) {
        Taken = true;
        // When the option is the last argument this steps past the end, which simply ends the
        // loop.
        ++I;  // its value
        break;
      }
      // Here the value is part of the same argument, so no further one is skipped. The "=" in the
      // comparison keeps "platformtheme=x" from matching "platform".
      if (Name.startsWith(Qt + QLatin1Char('='))) Taken = true;
    }
    for (const char* Option : QtOptionsAlone) Taken = Taken || Name == QString::fromLatin1(Option);
    if (!Taken) Left << Argument;
  }
  return Left;
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& Arguments) {
  const qsizetype End = Arguments.indexOf(QStringLiteral("--"));
  // A length of -1 means the rest of the list. For "massspring a -- b" End is 2, so only "a" is
  // looked at.
  const QStringList Options = Arguments.mid(1, End < 0 ? -1 : End - 1);
  // A separate pass, so that help or version is found even behind an argument the loop below would
  // refuse. If both are given, the earlier one wins.
  for (const QString& Option : Options) {
    if (Option == QStringLiteral("--help") || Option == QStringLiteral("-h"))
      return {TCommandLine::Help, {}, {}};
    if (Option == QStringLiteral("--version")) return {TCommandLine::Version, {}, {}};
  }
  QStringList Files;
  int Speed = -1;
  const QString SpeedOption = QStringLiteral("--speed");
  for (qsizetype I = 1; I < Arguments.size(); ++I) {
    const QString& Argument = Arguments.at(I);
    if (I == End) continue;
    if ((End < 0 || I < End) && (Argument == SpeedOption || Argument.startsWith(SpeedOption + QLatin1Char('=')))) {
      const bool Joined = Argument != SpeedOption;
      // The "--" cannot serve as the value: "--speed -- a.txt" is reported as a missing speed.
      if (!Joined && (I + 1 >= Arguments.size() || I + 1 == End))
        return {TCommandLine::Error, {}, QStringLiteral("voľbe --speed chýba rýchlosť: %1").arg(SpeedValues())};
      // The separate form advances I, so the value is not read again as a file or an option. For
      // "--speed=2" the text from position 8 on is "2".
      const QString Value = Joined ? Argument.mid(SpeedOption.size() + 1) : Arguments.at(++I);
      // A repeated --speed replaces the earlier one, but each value has to be valid.
      Speed = SpeedIndexOf(Value);
      if (Speed < 0)
        return {TCommandLine::Error,
                {},
                QStringLiteral("rýchlosť „%1“ nie je na výber; voľba --speed berie jednu z týchto: %2")
                    .arg(QString::fromStdString(VisibleText(Value.toStdString())), SpeedValues())};
      continue;
    }
    // A lone "-" is too short to be an option and counts as a file name, as does anything after
    // "--".
    if ((End < 0 || I < End) && Argument.startsWith(QLatin1Char('-')) && Argument.size() > 1)
      return {TCommandLine::Error, {}, QStringLiteral("neznáma voľba „%1“").arg(QString::fromStdString(VisibleText(Argument.toStdString())))};
    Files << Argument;
  }
  if (Files.size() > 1)
    return {TCommandLine::Error,
            {},
            QStringLiteral("otvoriť sa dá len jeden súbor, nie %1 (ďalšie scény pridá v okne "
                           "Súbor → Načítaj k súčasným vrcholom, F4)")
                .arg(QString::fromStdString(CountOf(Files.size(), NounFile)))};
  // With no file given, value(0) yields an empty string rather than failing.
  return {TCommandLine::Open, Files.value(0), {}, Speed};
}

TCommandLine ParseCommandLine(int argc, char** argv) {
  QStringList Arguments;
  for (int I = 0; I < argc; ++I) Arguments << QString::fromLocal8Bit(argv[I]);
  // Without this filtering, Qt's options would be refused as unknown by the other overload.
  return ParseCommandLine(WithoutQtOptions(Arguments));
}

int AnswerCommandLine(const TCommandLine& Line, std::ostream& Out, std::ostream& Err) {
  switch (Line.Kind) {
    case TCommandLine::Help:
      Out << WindowUsage().toStdString();
      break;
    case TCommandLine::Version:
      // The pieces are joined as adjacent string literals, so the macros must expand to literals.
      Out << ProgramName.toStdString() << " (" MASSSPRING_NAME ") " MASSSPRING_VERSION "\n"
          << MASSSPRING_LICENSE_LINE "\n";
      break;
    case TCommandLine::Error:
      Err << ProgramName.toStdString() << ": " << Line.Message.toStdString() << "\n\n"
          << WindowUsage().toStdString();
      return 1;
    case TCommandLine::Open:
      break;
  }
  // Buffered text may fail only when it is flushed, so the stream is tested afterwards; a failed
  // write of the help or version gives status 1.
  Out.flush();
  return Out ? 0 : 1;
}

QString WindowUsage() {
  // The speeds and the default are spelled out in this text, while the parser's messages get
  // theirs from SpeedValues(), so a change to the list has to be repeated here.
  return QStringLiteral(
      "Použitie: massspring [--speed RÝCHLOSŤ] [SÚBOR]\n"
      "         massspring --help | --version\n"
      "\n"
      "Otvorí okno programu Mass spring system na stavbu a animáciu sústav hmotných\n"
      "bodov spojených pružinami. So SÚBOROM v ňom načíta scénu zo súboru, ako ju\n"
      "načíta F3; súbor, ktorý sa nenačíta, okno ohlási a začne s prázdnou plochou.\n"
      "Otvoriť sa dá len jeden súbor; ďalšie scény pridá v okne\n"
      "Súbor → Načítaj k súčasným vrcholom (F4).\n"
      "\n"
      "Voľby:\n"
      "  -h, --help     vypíše tento návod a skončí\n"
      "  --version      vypíše názov, verziu a licenciu programu a skončí\n"
      "  --speed R      začne s rýchlosťou animácie R: 0.1, 0.25, 0.5, 1 (predvolene),\n"
      "                 2 alebo 4 (Animácia → Rýchlosť; každý krok je stále 5 ms)\n"
      "  --             ďalší argument je súbor, aj keď sa začína pomlčkou\n"
      "\n"
      "Program prijíma aj štandardné voľby Qt, napríklad -platform offscreen.\n"
      "Návod k oknu otvorí v programe kláves F1 (Pomocník → Návod).\n");
}
