// The window's document: changes to the scene as undo entries, the drag,
// undo and redo.
#include "window/SceneDocument.h"

#include <QFileInfo>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "scene/SceneFile.h"

TSceneDocument::TSceneDocument(TImage* Image) : FScene(std::make_unique<TMassSpring>(Image)) {}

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

void TSceneDocument::LoadText(const std::string& Text, const QString& FileName, bool Replace,
                              TProgress* Progress) {
  // The text is read and checked whole before anything changes, as the
  // scene's LoadFromText reads it; the change is then the same exchange or
  // append, with what it replaces or adds kept in the entry.
  std::vector<TParticles> Loaded =
      ReadSceneText(Text, FileName, Replace ? TMassSpring::TTextPlace{} : FScene->End(), Progress);
  const QString Name =
      QStringLiteral("načítanie súboru „") + QFileInfo(FileName).fileName() + QStringLiteral("“");
  if (Replace) {
    Record(new TReplaceCommand(*FScene, Name, std::move(Loaded)));
  } else {
    Record(new TAppendCommand(*FScene, Name + QStringLiteral(" k súčasným vrcholom"), std::move(Loaded)));
    FScene->SetSelected(-1);
  }
}

void TSceneDocument::LoadFile(const QString& FileName, bool Replace, TProgress* Progress) {
  // Reading the file is quick beside reading its text.
  TProgressStage Reading(Progress, 0, 100), Parsing(Progress, 100, 1000);
  LoadText(ReadSceneFile(FileName, &Reading), FileName, Replace, &Parsing);
}

void TSceneDocument::SetVertexValues(const QString& What, int Index, TVector Position, double Mass,
                                     TVector Velocity) {
  Record(new TVertexValuesCommand(*FScene, What, Index, {Position, Mass, Velocity}));
}

void TSceneDocument::SetRestLength(int Holder, int Place, double RestLength) {
  Record(new TRestLengthCommand(*FScene, Holder, Place, RestLength));
}

void TSceneDocument::Record(TSceneCommand* Command) {
  EndDragEntry();
  FHistory.Push(Command);
  BeginDragEntry();
  HistoryChanged();
}

void TSceneDocument::Step(bool BreakSprings, double Dt) {
  FScene->Step(BreakSprings, Dt);
  ++FSteps;
  if (OnStep) OnStep();
}

// ---- The drag ----

void TSceneDocument::BeginDrag(int Index) {
  if (EndDragEntry()) HistoryChanged();
  FScene->SetDragged(Index);
  BeginDragEntry();
}

void TSceneDocument::DragTo(int X, int Y) {
  if (!Dragging()) return;
  FScene->MoveDragged(X, Y);
  // The drag so far can be undone once it has moved its vertex.
  if (DragSoFarMoved() != FShownDragMoved) HistoryChanged();
}

void TSceneDocument::EndDrag() {
  if (!Dragging()) return;
  const bool Ended = EndDragEntry();
  FScene->SetDragged(-1);
  if (Ended) HistoryChanged();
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
  FDragEntryIndex = Dragged >= 0 && Dragged < int(FScene->Particles().size()) ? Dragged : -1;
  if (FDragEntryIndex >= 0) FDragEntryFrom = FScene->Particles()[std::size_t(Dragged)].Position;
}

bool TSceneDocument::EndDragEntry() {
  const int Index = FDragEntryIndex;
  const bool Moved = DragSoFarMoved();
  FDragEntryIndex = -1;
  if (!Moved) return false;
  FHistory.Push(
      new TDragCommand(*FScene, Index, FDragEntryFrom, FScene->Particles()[std::size_t(Index)].Position));
  return true;
}

// ---- Undo and redo ----

void TSceneDocument::Undo() { MoveInHistory(&TSceneHistory::Undo); }

void TSceneDocument::Redo() { MoveInHistory(&TSceneHistory::Redo); }

void TSceneDocument::MoveInHistory(void (TSceneHistory::*Move)()) {
  // Undo and redo end a held drag: the drag so far is the entry that goes
  // first.
  EndDragEntry();
  FScene->SetDragged(-1);
  (FHistory.*Move)();
  HistoryChanged();
}

void TSceneDocument::HistoryChanged() {
  FShownDragMoved = DragSoFarMoved();
  if (OnHistoryChange) OnHistoryChange();
}
