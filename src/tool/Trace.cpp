#include "tool/Trace.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <iostream>
#include <numeric>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/qt/TextFile.h"
#include "scene/Physics.h"
#include "scene/SceneMeasures.h"
#include "scene/UnitMassSpring.h"
#include "tool/Animate.h"
#include "tool/ToolFiles.h"

namespace {

using TColumns = const char* const[8];
const TColumns Columns = {"step", "time", "vertex", "mass", "x", "y", "vx", "vy"};
// The same columns of a scene of the textbook model, named with their units.
const TColumns TextbookColumns = {"step",  "time_s", "vertex", "mass_kg", "x_px", "y_px", "vx_px_per_step",
                                  "vy_px_per_step"};
const TColumns& ColumnsOf(const TMassSpring& Scene) {
  return Scene.Physics().Model == TPhysicsModel::Newton ? TextbookColumns : Columns;
}

// Rows are handed on once this many bytes of them wait.
constexpr std::size_t Piece = std::size_t(256) << 10;

// The vertices traced, in their order: those Settings names, or every vertex
// (a step tears springs, never vertices).
std::vector<int> TracedVertices(const TMassSpring& Scene, const TTraceSettings& Settings) {
  if (!Settings.Vertices.empty()) return Settings.Vertices;
  std::vector<int> All(Scene.Particles().size());
  std::iota(All.begin(), All.end(), 0);
  return All;
}

void AppendRows(TCsvWriter& Csv, const TMassSpring& Scene, int Step, const std::vector<int>& Vertices) {
  const double Time = SimulatedTime(Step);
  const std::vector<TParticles>& Particles = Scene.Particles();
  for (const int Index : Vertices) {
    const TParticles& Vertex = Particles[std::size_t(Index)];
    Csv.Integer(Step);
    Csv.Number(Time);
    Csv.Integer(Index);
    for (const double Value :
         {Vertex.Mass, Vertex.Position.X, Vertex.Position.Y, Vertex.Velocity.X, Vertex.Velocity.Y})
      Csv.Number(Value);
    Csv.EndRow();
  }
}

int Digits(long long Value) {
  char Text[24];
  return int(std::to_chars(Text, Text + sizeof Text, Value).ptr - Text);
}

// Bytes free for an unprivileged writer on the file system of the open
// file or folder Descriptor, or -1 when that cannot be learned.
std::int64_t FreeBytes(int Descriptor) {
  struct statvfs Room {};
  if (::fstatvfs(Descriptor, &Room) != 0) return -1;
  return std::int64_t(Room.f_bavail) * std::int64_t(Room.f_frsize);
}

std::int64_t FreeBytesBeside(const QString& FileName) {
  struct statvfs Room {};
  const QByteArray Folder = QFile::encodeName(QFileInfo(FileName).absolutePath());
  if (::statvfs(Folder.constData(), &Room) != 0) return -1;
  return std::int64_t(Room.f_bavail) * std::int64_t(Room.f_frsize);
}

// The largest file this process may write (ulimit -f), or -1 for no limit.
std::int64_t FileSizeLimit() {
  struct rlimit Limit {};
  if (::getrlimit(RLIMIT_FSIZE, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return -1;
  return std::int64_t(Limit.rlim_cur);
}

void CheckRoom(std::int64_t Needed, std::int64_t Free, const std::string& Where) {
  const std::string Shorter = ". Skráťte ju (--steps, --every, --vertex).";
  const std::string Start = "Stopa sa nezmestí " + Where + ": bude mať aspoň " + CountText(Needed) + " bajtov a ";
  const std::int64_t Limit = FileSizeLimit();
  if (Limit >= 0 && Needed > Limit)
    throw EInOutError(Start + "súbor smie mať najviac " + CountText(Limit) + " bajtov (limit veľkosti súborov)" +
                      Shorter);
  if (Free >= 0 && Needed > Free) throw EInOutError(Start + "voľných je len " + CountText(Free) + Shorter);
}

}  // namespace

std::string TraceHeaderText(TCsvStyle Style) {
  TCsvWriter Csv(Style);
  for (const char* Column : Columns) Csv.Text(Column);
  return Csv.Take();
}

void TraceScene(TMassSpring& Scene, const TTraceSettings& Settings,
                const std::function<void(std::string_view)>& Write, TProgress* Progress) {
  TCsvWriter Csv(Settings.Style);
  for (const char* Column : ColumnsOf(Scene)) Csv.Text(Column);
  Csv.EndRow();
  const std::vector<int> Vertices = TracedVertices(Scene, Settings);
  AppendRows(Csv, Scene, 0, Vertices);
  for (int Step = 1; Step <= Settings.Steps; ++Step) {
    NumberedStep(Scene, Settings.Tearing, StepSeconds, Step);
    if (Step % Settings.Every == 0) AppendRows(Csv, Scene, Step, Vertices);
    if (Csv.Rows().size() >= Piece) {
      Write(Csv.Rows());
      Csv.Clear();
    }
    if (Progress != nullptr) Progress->Report(Step, Settings.Steps);
  }
  if (!Csv.Rows().empty()) Write(Csv.Rows());
}

std::int64_t LeastTraceBytes(const TMassSpring& Scene, const TTraceSettings& Settings) {
  // A row's fields that stay the same through the trace: the vertex and its
  // mass (a tearing changes springs only); the separators and line end.
  const std::vector<int> Vertices = TracedVertices(Scene, Settings);
  std::int64_t Fixed = 0;
  for (const int Index : Vertices)
    Fixed += Digits(Index) + int(ShortestText(Scene.Particles()[std::size_t(Index)].Mass).size()) + 1 + 4 + 7 + 1;
  // The step field of every traced step, counted by its digits: steps of
  // 1 to 9 digits that are multiples of Every.
  std::int64_t StepDigits = 1;  // step 0
  for (long long Low = 1, Digit = 1; Low <= Settings.Steps; Low *= 10, ++Digit) {
    const long long High = std::min<long long>(Settings.Steps, Low * 10 - 1);
    StepDigits += Digit * (High / Settings.Every - (Low - 1) / Settings.Every);
  }
  const std::int64_t Rows = 1 + std::int64_t(Settings.Steps) / Settings.Every;
  return 32 + Rows * Fixed + StepDigits * std::int64_t(Vertices.size());
}

void WriteTrace(TMassSpring& Scene, const TTraceSettings& Settings, const QString& FileName, std::ostream& Out,
                TProgress* Progress) {
  const std::int64_t Least = LeastTraceBytes(Scene, Settings);
  if (!FileName.isEmpty()) {
    CheckRoom(Least, FreeBytesBeside(FileName), "do súboru „" + FileNameText(FileName) + "“");
    TReplacingFile File(FileName);
    TraceScene(Scene, Settings, [&](std::string_view Rows) { File.Write(Rows); }, Progress);
    File.Commit();
    return;
  }
  // Standard output: its room is known when it is a regular file.
  struct stat Target {};
  if (&Out == &std::cout && ::fstat(STDOUT_FILENO, &Target) == 0 && S_ISREG(Target.st_mode))
    CheckRoom(Least, FreeBytes(STDOUT_FILENO), "na štandardný výstup");
  TraceScene(Scene, Settings,
             [&](std::string_view Rows) {
               errno = 0;
               Out.write(Rows.data(), std::streamsize(Rows.size()));
               CheckWritten(Out);
             },
             Progress);
}
