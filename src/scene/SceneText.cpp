// The scene text: one "%" record per vertex, every field closed by "#":
//   %X#Y#Mass#VX#VY#N#Target0#RestLength0#...#TargetN-1#RestLengthN-1#
// A scene of the textbook model opens with its physics record (Physics.h),
//   %fyzika#newton#k#50#g#9.81#b#0#e#0.8#S#100#
#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/QuotedText.h"
#include "platform/core/SlovakCount.h"
#include "platform/core/Progress.h"
#include "scene/SceneLimits.h"
#include "scene/UnitMassSpring.h"

namespace {

// Writes the numbers and marks of a text into a buffer on the stack and
// hands it to the text in large pieces: no text form of a number is made on
// its own, and the text's memory is never cleared before it is written.
class TTextWriter {
 public:
  explicit TTextWriter(std::string& Text) : FText(Text) {}
  ~TTextWriter() { Flush(); }

  void Mark(char C) {
    Room(1);
    *FOut++ = C;
  }
  void Real(double Value, char Separator) {
    Room(RealTextRoom);
    FOut = WriteReal(FOut, Value, Separator);
  }
  void Integer(int Value) {
    Room(IntegerTextRoom);
    FOut = WriteInteger(FOut, Value);
  }

 private:
  void Room(int Size) {
    if (FOut + Size > FBuffer + sizeof FBuffer) Flush();
  }
  void Flush() {
    FText.append(FBuffer, FOut);
    FOut = FBuffer;
  }

  std::string& FText;
  char FBuffer[16384];
  char* FOut = FBuffer;
};

}  // namespace

std::string TMassSpring::SaveToText(TProgress* Progress) const { return TextOf(FParticles, FPhysics, Progress); }

std::string TMassSpring::TextOf(const std::vector<TParticles>& Particles, const TPhysicsSettings& Physics,
                                TProgress* Progress) {
  const char Separator = FormatSettings.DecimalSeparator;
  // Room for the longest text the scene can give, reserved at once: the
  // pages that the text does not reach are never touched, and the text is
  // never moved while it grows.
  const std::string Record = PhysicsRecord(Physics);
  std::size_t Bound = Record.size();
  for (const TParticles& Particle : Particles)
    Bound += 1 + 5 * (RealTextRoom + 1) + IntegerTextRoom + 1 +
             Particle.Springs.size() * (IntegerTextRoom + RealTextRoom + 2);
  std::string Text;
  Text.reserve(Bound);
  Text += Record;
  {
    TTextWriter Writer(Text);
    const std::int64_t Count = std::int64_t(Particles.size());
    std::int64_t Done = 0;
    for (const TParticles& Particle : Particles) {
      if (Progress != nullptr && Done++ % 4096 == 0) Progress->Report(Done - 1, Count);
      Writer.Mark('%');
      for (const double Value : {Particle.Position.X, Particle.Position.Y, Particle.Mass, Particle.Velocity.X,
                                 Particle.Velocity.Y}) {
        Writer.Real(Value, Separator);
        Writer.Mark('#');
      }
      Writer.Integer(int(Particle.Springs.size()));
      for (const TSpring& Spring : Particle.Springs) {
        Writer.Mark('#');
        Writer.Integer(Spring.Target);
        Writer.Mark('#');
        Writer.Real(Spring.RestLength, Separator);
      }
      Writer.Mark('#');
    }
  }
  return Text;
}

namespace {

const char* SeparatorName(char Separator) { return Separator == ',' ? "čiarkou („,“)" : "bodkou („.“)"; }

// A real that fails under the user's decimal separator but reads under the
// other one points at a file saved under the other regional settings; the
// hint says so, naming both separators. Empty for any other failure.
std::string OtherSeparatorHint(std::string_view Text, char Own) {
  const char Other = Own == ',' ? '.' : ',';
  if (Text.find(Other) == std::string::npos) return {};
  try {
    StrToFloat(Text, Other);
  } catch (const Exception&) {
    return {};
  }
  return std::string(" Súbor bol asi uložený s iným desatinným oddeľovačom, s ") + SeparatorName(Other) +
         "; tento systém oddeľuje desatinné miesta " + SeparatorName(Own) + ".";
}

// The fields are named in messages as the user knows them (the file format
// calls them Mass, VX, VY, N, Target and RestLength).
const char* const TargetName = "cieľ pružiny";

// Reads the fields of a scene text one by one and says, when one fails,
// which vertex record and which field it was.
class TSceneTextReader {
 public:
  // Start past 0 follows a physics record: the text is a scene's.
  TSceneTextReader(const std::string& Text, std::size_t Start, char Separator)
      : FText(Text), FSeparator(Separator), FPos(Start), FPhysicsSeen(Start > 0) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  std::size_t Position() const { return FPos; }
  std::size_t Left() const { return FText.size() - FPos; }

  // Skips the "%" that opens a record (it is not examined).
  void BeginRecord(int RecordIndex) {
    FRecord = RecordIndex;
    FRecordStart = FPos;
    ++FPos;
  }

  // A field of the record: its name in the user's words, and for a spring
  // entry the entry's number, which only a failure spells out.
  struct TField {
    const char* Name;
    int Entry = -1;

    // "hmotnosť", "cieľ pružiny 0".
    std::string Label() const { return Entry < 0 ? Name : Name + (" " + std::to_string(Entry)); }
  };

  double Real(TField Field) {
    return Read(Field, [this](std::string_view Text) {
      try {
        return StrToFloat(Text, FSeparator);
      } catch (const EConvertError& Error) {
        const std::string Hint = OtherSeparatorHint(Text, FSeparator);
        FOtherSeparator = !Hint.empty();
        throw EConvertError(Error.Message() + Hint);
      }
    });
  }
  int Integer(TField Field) {
    return Read(Field, [](std::string_view Text) { return StrToInt(Text); });
  }
  // A field's text as it stands, for the caller to read.
  std::string_view Text(TField Field) { return Next(Field); }
  // Whether the next character opens another record ("%"), or the text ends.
  bool AtRecord() const { return AtEnd() || FText[FPos] == '%'; }

  // Refuses the record about to begin, RecordIndex, saying where it starts.
  [[noreturn]] void FailRecord(int RecordIndex, const std::string& What) const {
    throw EConvertError("Záznam vrcholu " + std::to_string(RecordIndex) + " (znak " +
                        std::to_string(FPos + 1) + "): " + What);
  }
  // Refuses the field just read, which did read: the text is a scene's.
  [[noreturn]] void FailField(TField Field, const std::string& What) const {
    throw EConvertError(FieldMessage(Field, What));
  }

  // Failures name the record as "Záznam vrcholu N" unless the physics
  // record is being read.
  void BeginPhysicsRecord() {
    FPhysics = FPhysicsSeen = true;
    ++FPos;
  }
  void EndPhysicsRecord() { FPhysics = false; }

 private:
  // The next field converted; a failure says which record and field.
  template <typename TConvert>
  std::invoke_result_t<TConvert, std::string_view> Read(TField Field, TConvert Convert) {
    const std::string_view Text = Next(Field);
    try {
      return Convert(Text);
    } catch (const Exception& Error) {
      // A record opened by the first byte of a letter of several: the
      // message quotes the whole letter, from the record's first character.
      const std::size_t Letter = LetterStart();
      if (Letter == FFieldStart) Fail(Field, Error.Message());
      try {
        Convert(std::string_view(FText).substr(Letter, FPos - 1 - Letter));
      } catch (const Exception& Whole) {
        FFieldStart = Letter;
        Fail(Field, Whole.Message());
      }
      Fail(Field, Error.Message());
    }
  }

  // Where the field's first byte begins its letter: before the field when
  // it is the first of its record and continues a UTF-8 letter that the
  // record's opening byte began, else the field's start.
  std::size_t LetterStart() const {
    if (FFieldStart != FRecordStart + 1) return FFieldStart;
    const unsigned char Lead = static_cast<unsigned char>(FText[FRecordStart]);
    const std::size_t Length = Lead >= 0xC2 && Lead <= 0xDF ? 2 : Lead >= 0xE0 && Lead <= 0xEF ? 3
                               : Lead >= 0xF0 && Lead <= 0xF4                                  ? 4
                                                                                                : 1;
    if (Length == 1 || FRecordStart + Length > FPos - 1) return FFieldStart;
    for (std::size_t K = 1; K < Length; ++K)
      if ((static_cast<unsigned char>(FText[FRecordStart + K]) & 0xC0) != 0x80) return FFieldStart;
    return FRecordStart;
  }

  // The characters up to the next "#", which is consumed with them; a view
  // into the text, so that a field of megabytes is not copied.
  std::string_view Next(TField Field) {
    FFieldStart = FPos;
    const std::size_t Hash = FText.find('#', FPos);
    if (Hash == std::string::npos) Fail(Field, "text sa skončil uprostred záznamu (chýba „#“).");
    const std::string_view Text = std::string_view(FText).substr(FPos, Hash - FPos);
    FPos = Hash + 1;
    return Text;
  }

  std::string FieldMessage(TField Field, const std::string& What) const {
    return (FPhysics ? std::string("Záznam nastavení fyziky") : "Záznam vrcholu " + std::to_string(FRecord)) +
           ", pole " + Field.Label() + " (znak " + std::to_string(FFieldStart + 1) + "): " + What;
  }
  // A field that does not read.
  [[noreturn]] void Fail(TField Field, const std::string& What) const {
    // The very first record of a text that has no physics record.
    throw ESceneTextError(FieldMessage(Field, What), FRecord == 0 && !FPhysicsSeen, FOtherSeparator);
  }

  const std::string& FText;
  const char FSeparator;
  bool FOtherSeparator = false;  // the real that failed reads with the other separator
  std::size_t FPos = 0;
  std::size_t FFieldStart = 0;
  std::size_t FRecordStart = 0;
  int FRecord = 0;
  bool FPhysics = false;
  bool FPhysicsSeen = false;  // the text opened with a physics record: it is a scene's
};

// The physics record's model and numbers, keys in any order, each at most
// once; a number missing keeps its default. Its reals read with either
// decimal separator: the record is short and its fields are the program's
// own, and a sample file so reads under every regional setting.
TPhysicsSettings ReadPhysicsRecord(TSceneTextReader& Reader) {
  TPhysicsSettings Settings;
  Reader.BeginPhysicsRecord();
  Reader.Text({"označenie"});  // the tag, which the caller has seen
  const std::string_view Model = Reader.Text({"model"});
  if (!ModelByName(Model, Settings.Model))
    Reader.FailField({"model"}, QuotedText(Model) + " nie je model (" + ModelName(TPhysicsModel::Original) +
                                    " alebo " + ModelName(TPhysicsModel::Newton) + ").");
  bool Seen[PhysicsQuantities.size()] = {};
  while (!Reader.AtRecord()) {
    const std::string_view Key = Reader.Text({"názov veličiny"});
    const TPhysicsQuantityInfo* Found = nullptr;
    for (const TPhysicsQuantityInfo& Info : PhysicsQuantities)
      if (Key == Info.Key) Found = &Info;
    if (Found == nullptr)
      Reader.FailField({"názov veličiny"}, QuotedText(Key) + " nie je veličina nastavení (k, g, b, e, S).");
    if (Seen[std::size_t(Found->Quantity)])
      Reader.FailField({"názov veličiny"}, "veličina " + QuotedText(Key) + " je v zázname druhý raz.");
    Seen[std::size_t(Found->Quantity)] = true;
    const TSceneTextReader::TField Field{Found->Key};
    const std::string_view Text = Reader.Text(Field);
    double Value = 0;
    try {
      Value = StrToFloat(Text, Text.find(',') != std::string_view::npos ? ',' : '.');
    } catch (const Exception& Error) {
      Reader.FailField(Field, Error.Message());
    }
    const std::string Error = PhysicsValueError(Found->Quantity, Value);
    if (!Error.empty()) Reader.FailField(Field, Error);
    Settings.*Found->Field = Value;
  }
  Reader.EndPhysicsRecord();
  // A record of the original model, checked as any, sets nothing.
  return Settings.Model == TPhysicsModel::Original ? TPhysicsSettings{} : Settings;
}

// Whether the text opens with a physics record: its first field is the tag.
bool OpensWithPhysicsRecord(const std::string& Text) {
  return Text.size() > PhysicsRecordTag.size() + 1 &&
         std::string_view(Text).substr(1, PhysicsRecordTag.size() + 1) == std::string(PhysicsRecordTag) + "#";
}

}  // namespace

TMassSpring::TTextPlace TMassSpring::End() const {
  std::int64_t Entries = 0;
  for (const TParticles& Particle : FParticles) Entries += std::int64_t(Particle.Springs.size());
  return {int(FParticles.size()), Entries};
}

std::vector<TParticles> TMassSpring::ReadText(const std::string& Text, TTextPlace Place, TProgress* Progress,
                                              char Separator) {
  return ReadVertices(Text, 0, Place, Progress, Separator);
}

TMassSpring::TSceneText TMassSpring::ReadScene(const std::string& Text, TTextPlace Place, TProgress* Progress,
                                               char Separator) {
  TSceneText Read;
  std::size_t Start = 0;
  if (OpensWithPhysicsRecord(Text)) {
    TSceneTextReader Reader(Text, 0, '.');
    Read.Physics = ReadPhysicsRecord(Reader);
    Read.HasPhysics = true;
    Start = Reader.Position();
  }
  Read.Vertices = ReadVertices(Text, Start, Place, Progress, Separator);
  return Read;
}

std::vector<TParticles> TMassSpring::ReadVertices(const std::string& Text, std::size_t Start, TTextPlace Place,
                                                  TProgress* Progress, char Separator) {
  // How often a listener hears of the progress: every so many bytes of text.
  constexpr std::size_t ReportEvery = std::size_t(1) << 20;
  // The shortest text of a spring entry, "0#0#": no more entries than that
  // many in the text's rest are made room for, whatever the count says.
  constexpr std::size_t ShortestEntry = 4;
  std::vector<TParticles> Loaded;
  TSceneTextReader Reader(Text, Start, Separator != 0 ? Separator : FormatSettings.DecimalSeparator);
  std::int64_t Entries = Place.SpringEntries;
  std::size_t NextReport = ReportEvery;
  while (!Reader.AtEnd()) {
    if (Progress != nullptr && Reader.Position() >= NextReport) {
      Progress->Report(std::int64_t(Reader.Position()), std::int64_t(Text.size()));
      NextReport = Reader.Position() + ReportEvery;
    }
    // The limits are checked before the scene would pass them: a vertex
    // before its record is read, entries by their count before they are.
    const int Record = int(Loaded.size());
    if (Place.Vertices + Record >= kMaxSceneVertices)
      Reader.FailRecord(Record,
                        "scéna môže mať najviac " + CountText(kMaxSceneVertices) + " vrcholov" +
                            (Place.Vertices > 0 ? " a " + CountText(Place.Vertices) + " už má." : "."));
    Reader.BeginRecord(Record);
    TParticles Particle{};
    Particle.Position.X = Reader.Real({"X"});
    Particle.Position.Y = Reader.Real({"Y"});
    Particle.Mass = Reader.Real({"hmotnosť"});
    Particle.Velocity.X = Reader.Real({"rýchlosť X"});
    Particle.Velocity.Y = Reader.Real({"rýchlosť Y"});
    const int Count = Reader.Integer({"počet pružín"});
    if (Count > 0 && Entries + Count > kMaxSceneSpringEntries)
      Reader.FailField({"počet pružín"}, "scéna môže mať najviac " + CountText(kMaxSceneSpringEntries) +
                                  " záznamov pružín, s týmto vrcholom by ich mala " +
                                  CountText(Entries + Count) + ".");
    // The entries are read one by one, so a count larger than the text can
    // hold fails at the end of the text without reserving memory for it.
    if (Count > 0) Particle.Springs.reserve(std::min(std::size_t(Count), Reader.Left() / ShortestEntry));
    for (int K = 0; K < Count; ++K) {
      const int Target = Reader.Integer({TargetName, K});
      const double RestLength = Reader.Real({"pokojová dĺžka pružiny", K});
      Particle.Springs.push_back(TSpring{Target, RestLength});
    }
    if (Count > 0) Entries += Count;
    Loaded.push_back(std::move(Particle));
  }

  // Every target must name a vertex of the text itself, whether it replaces
  // the scene or is added to it: the new vertices are joined only among
  // themselves, and both loads accept the same texts.
  const long long Records = (long long)Loaded.size();
  for (std::size_t I = 0; I < Loaded.size(); ++I)
    for (std::size_t K = 0; K < Loaded[I].Springs.size(); ++K) {
      TSpring& Spring = Loaded[I].Springs[K];
      if (Spring.Target < 0 || Spring.Target >= Records)
        throw EConvertError("Záznam vrcholu " + std::to_string(I) + ", pole " +
                            TSceneTextReader::TField{TargetName, int(K)}.Label() + ": „" +
                            std::to_string(Spring.Target) + "“ neoznačuje žiadny vrchol v texte (má " +
                            CountOf(Records, NounVertex) + ").");
      Spring.Target += Place.Vertices;
    }
  return Loaded;
}

void TMassSpring::LoadFromText(const std::string& Text, bool Replace, TProgress* Progress) {
  // The whole text is read and checked before the scene changes, so a text
  // that fails anywhere leaves the scene exactly as it was.
  TSceneText Read = ReadScene(Text, Replace ? TTextPlace{} : End(), Progress);
  std::vector<TParticles>& Loaded = Read.Vertices;
  FSelected = -1;
  if (Replace) FPhysics = Read.Physics;
  // Replacing also drops a drag held through it, which would name a vertex
  // that is gone.
  if (Replace)
    ExchangeParticles(Loaded);
  else
    AppendParticles(Loaded);
}
