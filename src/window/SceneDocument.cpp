// The window's document: changes to the scene as undo entries, the drag,
// undo and redo.
#include "window/SceneDocument.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "scene/SceneFile.h"

namespace {

// The largest coordinate whose text in a scene file reads back: beyond it
// the 15 digits the file keeps round up past the largest double.
constexpr double LargestWritten = 1.79769313486231e308;

}  // namespace

// Turns user edits into undo entries for one scene. A discrete edit is built as a command and
// handed to Record, which first closes a gesture in progress, then pushes the command, and the
// push itself makes the change. Dragging one vertex and moving the marked group work the other way
// round: positions change directly while the pointer moves, and ending the gesture compares start
// with finish and pushes an entry only if something moved. The helpers that end a gesture only
// report whether they pushed, so their callers can announce the history change once, after
// everything is settled.
TSceneDocument::TSceneDocument(TImage* Image) : FScene(std::make_unique<TMassSpring>(Image)) {}

namespace {

// What an undoable change, its undo or its redo may touch.
constexpr TSceneChanges AnyEdit =
    TSceneChanges(TSceneChange::Vertices) | TSceneChange::Marks | TSceneChange::Held | TSceneChange::History;

}  // namespace

// ---- Notices ----

TSceneChanges TSceneDocument::Together(const std::function<void()>& Edit) {
  const TSceneChanges Outer = FPendingChanges;
  FPendingChanges = {};
  ++FHeldNotices;
  const auto Tell = [&] {
    --FHeldNotices;
    const TSceneChanges Made = FPendingChanges;
    FPendingChanges = Outer | Made;
    if (FHeldNotices == 0 && FPendingChanges) Send(std::exchange(FPendingChanges, {}));
    return Made;
  };
  try {
    Edit();
  } catch (...) {
    // What changed before the failure is told all the same.
    Tell();
    throw;
  }
  return Tell();
}

void TSceneDocument::Notify(TSceneChanges Changes) {
  if (FHeldNotices > 0)
    FPendingChanges |= Changes;
  else
    Send(Changes);
}

void TSceneDocument::Send(TSceneChanges Changes) {
  for (const TListener& Listener : FListeners) Listener(Changes);
}

// ---- Changes ----

void TSceneDocument::AddVertex(const QString& What, int X, int Y, double Mass) {
  // The vertex the scene's AddParticle appends: at the point, at rest.
  Record(new TAppendCommand(*FScene, What, {TParticles{MakeVector(X, Y), Mass, MakeVector(0, 0), {}}}));
}

void TSceneDocument::Connect(int A, int B, double RestLength) { Record(new TConnectCommand(*FScene, A, B, RestLength)); }

void TSceneDocument::Disconnect(int A, int B) { Record(new TDisconnectCommand(*FScene, A, B)); }

void TSceneDocument::Clear() {
  // The scene's Clear exchanges its list for an empty one too; here the old
  // list is kept in the entry.
  Record(new TReplaceCommand(*FScene, QStringLiteral("vyčistenie plochy"), {}));
}

std::optional<TPhysicsSettings> TSceneDocument::LoadText(const std::string& Text, const QString& FileName, bool Replace,
                                                         TProgress* Progress, char Separator) {
  // The text is read and checked whole before anything changes, as the
  // scene's LoadFromText reads it; the change is then the same exchange or
  // append, with what it replaces or adds kept in the entry.
  TMassSpring::TSceneText Loaded = ReadSceneTextOfEitherModel(
      Text, FileName, Replace ? TMassSpring::TTextPlace{} : FScene->End(), Progress, Separator);
  const QString Name =
      QStringLiteral("načítanie súboru „") + QFileInfo(FileName).fileName() + QStringLiteral("“");
  // Only the change holds the notices: the reading lets the window run (its
  // progress), and its ticks are told at once.
  std::optional<TPhysicsSettings> Others;
  Together([&] {
    if (Replace) {
      Record(new TReplaceCommand(*FScene, Name, std::move(Loaded.Vertices), Loaded.Physics));
    } else {
      Record(new TAppendCommand(*FScene, Name + QStringLiteral(" k súčasným vrcholom"), std::move(Loaded.Vertices)));
      Select(-1);
      if (Loaded.Physics != FScene->Physics()) Others = Loaded.Physics;
    }
  });
  return Others;
}

std::optional<TPhysicsSettings> TSceneDocument::LoadFile(const QString& FileName, bool Replace, TProgress* Progress,
                                                         char Separator) {
  // Reading the file is quick beside reading its text.
  TProgressStage Reading(Progress, 0, 100), Parsing(Progress, 100, 1000);
  return LoadText(ReadSceneFile(FileName, &Reading), FileName, Replace, &Parsing, Separator);
}

void TSceneDocument::SetPhysics(const TPhysicsSettings& Settings) { Record(new TPhysicsCommand(*FScene, Settings)); }

void TSceneDocument::SetVertexValues(const QString& What, int Index, TVector Position, double Mass,
                                     TVector Velocity) {
  Record(new TVertexValuesCommand(*FScene, What, Index, {Position, Mass, Velocity}));
}

void TSceneDocument::SetRestLength(int Holder, int Place, double RestLength) {
  Record(new TRestLengthCommand(*FScene, Holder, Place, RestLength));
}

void TSceneDocument::Record(TSceneCommand* Command) {
  Together([&] {
    EndMoveMarkedEntry();
    EndDragEntry();
    Push(Command);
    BeginDragEntry();
    HistoryChanged();
    Notify(AnyEdit);
  });
}

void TSceneDocument::Push(TSceneCommand* Command) {
  EndRunEntry();
  FHistory.Push(Command);
  FJustMovedInHistory = false;
}

// ---- Runs ----

QString TSceneDocument::UndoText() const {
  if (DragSoFarMoved()) return TDragCommand::Text;
  if (RunSoFarMoved() && !RunPassing())
    return TRunCommand::Caption(FRun.Kind, FSteps - FRun.From, KeptBytes(FRun.Start) > FHistory.ByteBudget());
  return FHistory.UndoText();
}

bool TSceneDocument::CanUndo() const {
  return DragSoFarMoved() || (RunSoFarMoved() && !RunPassing()) || FHistory.CanUndo();
}

bool TSceneDocument::CanRedo() const { return (!RunSoFarMoved() || RunPassing()) && FHistory.CanRedo(); }

bool TSceneDocument::RunPassing() const {
  return FRun.Open && FRun.AfterUndo && !Dragging() && !MovingMarked();
}

void TSceneDocument::Step(bool BreakSprings, double Dt) { RunStep(TRunCommand::Animation, BreakSprings, Dt); }

void TSceneDocument::SingleStep(bool BreakSprings, double Dt) {
  RunStep(TRunCommand::SingleSteps, BreakSprings, Dt);
}

void TSceneDocument::NewRun() {
  const bool Moved = RunSoFarMoved();
  EndRunEntry();
  FJustMovedInHistory = false;
  if (Moved) HistoryChanged();
}

void TSceneDocument::RunStopped() {
  // Stopped, the run after an undo is one to undo like any other.
  FRun.AfterUndo = false;
  FJustMovedInHistory = false;
  HistoryChanged();
}

void TSceneDocument::RunStep(TRunCommand::TKind Kind, bool BreakSprings, double Dt) {
  if (FRun.Open && FRun.Kind != Kind) NewRun();
  const bool First = !FRun.Open;
  if (First) {
    FRun.Open = true;
    FRun.Kind = Kind;
    FRun.From = FSteps;
    FRun.Failed = false;
    FRun.AfterUndo = FJustMovedInHistory && Kind == TRunCommand::Animation;
    FRun.Start = FScene->Particles();
    FTimelineStale = true;
  }
  // A step from a moment before the timeline's last goes on from there.
  FTimeline.Truncate(FSteps);
  // The timeline holds steps made from its own states only: while a vertex
  // is held or dragged, the steps are not kept.
  const bool Kept = !Dragging() && !MovingMarked();
  if (!Kept) {
    FTimeline.Clear();
    FTimelineStale = true;
  } else if (FTimelineStale) {
    FTimeline.Begin(*FScene, FSteps, Dt);
    FTimelineStale = false;
  }
  try {
    FScene->Step(BreakSprings, Dt);
  } catch (...) {
    // A step that fails while it looks for the spring to tear has moved
    // every vertex: the run is a change even without a step that ended
    // well, and undo brings back where it began.
    FRun.Failed = true;
    FTimelineStale = true;
    HistoryChanged();
    throw;
  }
  ++FSteps;
  if (Kept) FTimeline.Stepped(*FScene, BreakSprings, Dt);
  // At once: the plot takes a row of every step. Undo now names the run,
  // told with the step; while the animation goes on, its count of steps is
  // read when the menu is shown.
  TSceneChanges Told = TSceneChange::Step;
  if (First || Kind == TRunCommand::SingleSteps) {
    FShownDragMoved = DragSoFarMoved();
    Told |= TSceneChange::History;
  }
  Send(Told);
}

// ---- No changes to undo ----

void TSceneDocument::Inspect(int Index) {
  if (Index == FInspected) return;
  FInspected = Index;
  Notify(TSceneChange::Inspected);
}

void TSceneDocument::Select(int Index) {
  if (Index == FScene->GetSelected()) return;
  FScene->SetSelected(Index);
  Notify(TSceneChange::Marks);
}

void TSceneDocument::SetShowWeights(bool Value) {
  if (Value == FScene->ShowWeights()) return;
  FScene->SetShowWeights(Value);
  Notify(TSceneChange::Look);
}

void TSceneDocument::UpdateBounds() {
  const int RightX = FScene->RightX(), FloorY = FScene->FloorY();
  FScene->UpdateBounds();
  if (FScene->RightX() != RightX || FScene->FloorY() != FloorY) Notify(TSceneChange::Look);
}

std::vector<TParticles> TSceneDocument::CloseRun() {
  FRun.Open = false;
  FTimeline.Clear();
  FTimelineStale = true;
  std::vector<TParticles> Start;
  Start.swap(FRun.Start);
  return Start;
}

void TSceneDocument::EndRunEntry() {
  if (!FRun.Open) return;
  const bool Moved = RunSoFarMoved();
  std::vector<TParticles> Start = CloseRun();
  if (!Moved) return;
  FHistory.Push(new TRunCommand(*FScene, FRun.Kind, std::move(Start), FSteps, FRun.From,
                                FHistory.ByteBudget()));
}

void TSceneDocument::GoToStep(long long Step) {
  // After a failed step the scene is at none of the run's steps, not even
  // the present one.
  if (!CanGoToStep() || Step < FTimeline.First() || Step > FTimeline.Last() || (Step == FSteps && !FRun.Failed))
    return;
  std::vector<TParticles> State = FTimeline.StateAt(Step);
  Together([&] {
    PutStateOf(*FScene, State);
    FSteps = Step;
    // Back at a state of the timeline, also after a failed step: the next
    // step goes on from it.
    FRun.Failed = false;
    FTimelineStale = false;
    HistoryChanged();
    Notify(TSceneChange::Vertices);
  });
}

// ---- The marked vertices ----

void TSceneDocument::Mark(std::vector<int> Indices) {
  const std::vector<int> Before = FScene->Marked();
  FScene->SetMarked(std::move(Indices));
  if (FScene->Marked() != Before) Notify(TSceneChange::Marks);
}

void TSceneDocument::MarkAll() {
  std::vector<int> All(FScene->Particles().size());
  for (std::size_t I = 0; I < All.size(); ++I) All[I] = int(I);
  Mark(std::move(All));
}

void TSceneDocument::RemoveMarked(const QString& What) {
  const std::vector<int> Indices = FScene->Marked();
  if (Indices.empty()) return;
  Together([&] {
    if (FInspected >= 0) {
      const auto Below = std::lower_bound(Indices.begin(), Indices.end(), FInspected);
      Inspect(Below != Indices.end() && *Below == FInspected ? -1
                                                             : FInspected - int(Below - Indices.begin()));
    }
    Record(new TRemoveCommand(*FScene, What, Indices));
  });
}

std::string TSceneDocument::MarkedText() const {
  return TMassSpring::TextOf(FScene->CopyParticles(FScene->Marked()), FScene->Physics());
}

void TSceneDocument::Paste(const std::string& Text, const TVector* At) {
  std::vector<TParticles> Pasted;
  try {
    Pasted = TMassSpring::ReadScene(Text, TMassSpring::TTextPlace{int(FScene->Particles().size()), 0}).Vertices;
  } catch (const ESceneTextError& Error) {
    if (!Error.FirstRecord) throw EConvertError("Schránka sa nedá načítať. " + Error.Message());
    throw EConvertError("Text v schránke nie je scéna. " + Error.Message());
  } catch (const EConvertError& Error) {
    throw EConvertError("Schránka sa nedá načítať. " + Error.Message());
  }
  if (Pasted.empty()) return;
  const TVector First = Pasted.front().Position;
  long double DX = At ? (long double)At->X - First.X : 20;
  long double DY = At ? (long double)At->Y - First.Y : 20;
  long double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
  for (const TParticles& P : Pasted) {
    MinX = std::min<long double>(MinX, P.Position.X);
    MaxX = std::max<long double>(MaxX, P.Position.X);
    MinY = std::min<long double>(MinY, P.Position.Y);
    MaxY = std::max<long double>(MaxY, P.Position.Y);
  }
  // Back inside: the right and lower bounds first, so that a paste larger
  // than the area keeps its left and top edges in.
  DX = std::max(-MinX, std::min(DX, FScene->RightX() - MaxX));
  DY = std::max(-MinY, std::min(DY, FScene->FloorY() - MaxY));
  for (TParticles& P : Pasted) {
    P.Position = MakeVector(double(P.Position.X + DX), double(P.Position.Y + DY));
    // Vertices farther apart than the double range spans cannot all be
    // brought in: one would land beyond it, or so near its end that its
    // text in a file (15 digits, rounded up) would not read back.
    if (!(std::fabs(P.Position.X) <= LargestWritten && std::fabs(P.Position.Y) <= LargestWritten))
      throw EConvertError("Schránka sa nedá vložiť: jej vrcholy ležia od seba ďalej, než sa dá zapísať "
                          "(x od " + FloatToStr(double(MinX)) + " do " + FloatToStr(double(MaxX)) +
                          ", y od " + FloatToStr(double(MinY)) + " do " + FloatToStr(double(MaxY)) +
                          "), a posunuté do plochy by mali súradnicu mimo rozsahu reálnych čísel.");
  }
  AppendMarked(QStringLiteral("vloženie zo schránky"), std::move(Pasted));
}

void TSceneDocument::InsertShape(const TShape& Shape, TVector At) {
  // The shape is built and checked before anything is recorded, so a throw from either leaves the
  // scene as it was.
  std::vector<TParticles> Vertices = MakeShape(Shape, At, int(FScene->Particles().size()));
  if (!VerticesFit(Vertices, FScene->RightX(), FScene->FloorY() + 30))
    throw EConvertError("Tvar sa nezmestí do plochy: s ľavým horným rohom v bode " +
                        std::to_string(int(At.X)) + ", " + std::to_string(int(At.Y)) +
                        " by časť jeho vrcholov ležala mimo nej. Zmenšite ho alebo kliknite do plochy "
                        "vyššie a viac vľavo.");
  AppendMarked(QStringLiteral("vloženie tvaru"), std::move(Vertices));
}

void TSceneDocument::AppendMarked(const QString& What, std::vector<TParticles> Vertices) {
  const int From = int(FScene->Particles().size());
  const int Count = int(Vertices.size());
  Together([&] {
    Record(new TAppendCommand(*FScene, What, std::move(Vertices)));
    std::vector<int> Added(static_cast<std::size_t>(Count));
    for (int K = 0; K < Count; ++K) Added[std::size_t(K)] = From + K;
    Mark(std::move(Added));
  });
}

void TSceneDocument::BeginMoveMarked(int X, int Y) {
  Together([&] { StartMoveMarked(X, Y); });
}

void TSceneDocument::StartMoveMarked(int X, int Y) {
  const bool MovedSoFar = EndMoveMarkedEntry();
  if (EndDragEntry() || MovedSoFar) HistoryChanged();
  FScene->SetDragged(-1);
  FMoveIndices = FScene->Marked();
  FMoveFrom.clear();
  Notify(TSceneChange::Held);
  if (FMoveIndices.empty()) return;
  double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
  for (const int I : FMoveIndices) {
    const TVector P = FScene->Particles()[std::size_t(I)].Position;
    FMoveFrom.push_back(P);
    MinX = std::min(MinX, P.X);
    MaxX = std::max(MaxX, P.X);
    MinY = std::min(MinY, P.Y);
    MaxY = std::max(MaxY, P.Y);
  }
  // The farthest the group may go each way; a group already beyond a bound
  // may not go further beyond it.
  FMoveLeft = std::min(0.0, -MinX);
  FMoveRight = std::max(0.0, FScene->RightX() - MaxX);
  FMoveUp = std::min(0.0, -MinY);
  FMoveDown = std::max(0.0, FScene->FloorY() - MaxY);
  FMoveX = X;
  FMoveY = Y;
  FScene->SetHeld(FMoveIndices);
}

void TSceneDocument::MoveMarkedTo(int X, int Y) {
  if (!MovingMarked()) return;
  const double DX = std::max(FMoveLeft, std::min(FMoveRight, double(std::int64_t(X) - FMoveX)));
  const double DY = std::max(FMoveUp, std::min(FMoveDown, double(std::int64_t(Y) - FMoveY)));
  for (std::size_t K = 0; K < FMoveIndices.size(); ++K) {
    const TVector& From = FMoveFrom[K];
    FScene->SetPosition(FMoveIndices[K], MakeVector(double((long double)From.X + DX),
                                                    double((long double)From.Y + DY)));
  }
  Notify(TSceneChange::Vertices);
}

void TSceneDocument::EndMoveMarked() {
  if (!MovingMarked()) return;
  Together([&] {
    if (EndMoveMarkedEntry()) HistoryChanged();
  });
}

bool TSceneDocument::EndMoveMarkedEntry() {
  if (!MovingMarked()) return false;
  std::vector<int> Indices;
  Indices.swap(FMoveIndices);
  FScene->ClearHeld();
  Notify(TSceneChange::Held);
  std::vector<TVector> To;
  bool Moved = false;
  for (std::size_t K = 0; K < Indices.size(); ++K) {
    To.push_back(FScene->Particles()[std::size_t(Indices[K])].Position);
    Moved |= !SameBits(To.back(), FMoveFrom[K]);
  }
  if (!Moved) return false;
  Push(new TMoveManyCommand(*FScene, std::move(Indices), std::move(FMoveFrom), std::move(To)));
  return true;
}

// ---- The drag ----

void TSceneDocument::BeginDrag(int Index) {
  Together([&] {
    if (EndDragEntry()) HistoryChanged();
    FScene->SetDragged(Index);
    BeginDragEntry();
    Notify(TSceneChange::Held);
  });
}

void TSceneDocument::DragTo(int X, int Y) {
  if (!Dragging()) return;
  Together([&] {
    FScene->MoveDragged(X, Y);
    Notify(TSceneChange::Vertices);
    // The drag so far can be undone once it has moved its vertex.
    if (DragSoFarMoved() != FShownDragMoved) HistoryChanged();
  });
}

void TSceneDocument::EndDrag() {
  if (!Dragging()) return;
  Together([&] {
    const bool Ended = EndDragEntry();
    FScene->SetDragged(-1);
    Notify(TSceneChange::Held);
    if (Ended) HistoryChanged();
  });
}

bool TSceneDocument::DragSoFarMoved() const {
  if (FDragEntryIndex < 0 || FDragEntryIndex != FScene->GetDragged() ||
      FDragEntryIndex >= int(FScene->Particles().size()))
    return false;
  const TVector Now = FScene->Particles()[std::size_t(FDragEntryIndex)].Position;
  return !SameBits(Now, FDragEntryFrom);
}

void TSceneDocument::BeginDragEntry() {
  const int Dragged = FScene->GetDragged();
  // A dragged index beyond the end of the list, possible after a change that shortened it, counts
  // as no drag.
  FDragEntryIndex = Dragged >= 0 && Dragged < int(FScene->Particles().size()) ? Dragged : -1;
  if (FDragEntryIndex >= 0) FDragEntryFrom = FScene->Particles()[std::size_t(Dragged)].Position;
}

bool TSceneDocument::EndDragEntry() {
  const int Index = FDragEntryIndex;
  const bool Moved = DragSoFarMoved();
  FDragEntryIndex = -1;
  if (!Moved) return false;
  Push(new TDragCommand(*FScene, Index, FDragEntryFrom, FScene->Particles()[std::size_t(Index)].Position));
  return true;
}

// ---- Undo and redo ----

void TSceneDocument::Undo() { MoveInHistory(&TSceneHistory::Undo); }

void TSceneDocument::Redo() { MoveInHistory(&TSceneHistory::Redo); }

void TSceneDocument::MoveInHistory(void (TSceneHistory::*Move)()) {
  // Undo and redo end a held drag: the drag so far is the entry that goes
  // first.
  Together([&] {
    // The animation's ticks since the last undo or redo are no entry of
    // their own: the next one goes on from where those ticks began, so that
    // undo, pressed again and again while the animation runs, goes back
    // entry by entry.
    if (RunPassing()) {
      std::vector<TParticles> Start = CloseRun();
      PutStateOf(*FScene, Start);
      FSteps = FRun.From;
    }
    EndMoveMarkedEntry();
    EndDragEntry();
    EndRunEntry();
    FScene->SetDragged(-1);
    (FHistory.*Move)();
    FJustMovedInHistory = true;
    HistoryChanged();
    Notify(AnyEdit);
  });
}

void TSceneDocument::HistoryChanged() {
  FShownDragMoved = DragSoFarMoved();
  Notify(TSceneChange::History);
}
