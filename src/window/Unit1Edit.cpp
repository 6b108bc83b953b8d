// The window's undo history and single step: the state and captions of the
// history's actions and menu items, their handlers, and the recording of
// changes as history entries. The actions and menu items themselves are made
// with the others in Unit1Form.cpp.
#include <QAction>
#include <QTimer>

#include "window/Unit1.h"

namespace {

const QString UndoCaption = QStringLiteral("Späť");
const QString RedoCaption = QStringLiteral("Znova");

// "Späť" alone, or followed by what it will undo.
QString Named(const QString& Caption, bool Enabled, const QString& What) {
  return Enabled && !What.isEmpty() ? Caption + QStringLiteral(": ") + What : Caption;
}

}  // namespace

bool TForm1::DragSoFarMoved() const {
  if (FDragEntryIndex < 0 || FDragEntryIndex != FMassSpring->GetDragged() ||
      FDragEntryIndex >= int(FMassSpring->Particles().size()))
    return false;
  const TVector Now = FMassSpring->Particles()[std::size_t(FDragEntryIndex)].Position;
  return !SameBits(Now, FDragEntryFrom);
}

void TForm1::UpdateHistoryActions() {
  // A drag that is still held is the first thing to undo once it has moved
  // its vertex.
  const bool Dragging = DragSoFarMoved();
  FShownDragMoved = Dragging;
  const bool CanUndo = Dragging || FHistory.CanUndo();
  const QString UndoWhat = Dragging ? TDragCommand::Text : FHistory.UndoText();
  struct TState {
    QAction* Action;
    QAction* MenuItem;
    const QString& Keys;
    QString Caption;
    bool Enabled;
  };
  for (const TState& S :
       {TState{undo, Spat1, FUndoKeys, Named(UndoCaption, CanUndo, UndoWhat), CanUndo},
        TState{redo, Znova1, FRedoKeys, Named(RedoCaption, FHistory.CanRedo(), FHistory.RedoText()),
               FHistory.CanRedo()}}) {
    S.Action->setText(S.Caption);
    S.Action->setEnabled(S.Enabled);
    S.MenuItem->setText(S.Caption + S.Keys);
    S.MenuItem->setEnabled(S.Enabled);
  }
}

// ---- Recording changes ----

void TForm1::Record(TSceneCommand* Command) {
  // A drag held through this change becomes an entry before it and goes on
  // as a new one after it.
  EndDragEntry();
  FHistory.Push(Command);
  BeginDragEntry();
  UpdateHistoryActions();
}

void TForm1::BeginDragEntry() {
  const int Dragged = FMassSpring->GetDragged();
  FDragEntryIndex = Dragged >= 0 && Dragged < int(FMassSpring->Particles().size()) ? Dragged : -1;
  if (FDragEntryIndex >= 0) FDragEntryFrom = FMassSpring->Particles()[std::size_t(Dragged)].Position;
}

bool TForm1::EndDragEntry() {
  const int Index = FDragEntryIndex;
  const bool Moved = DragSoFarMoved();
  FDragEntryIndex = -1;
  if (!Moved) return false;
  FHistory.Push(new TDragCommand(*FMassSpring, Index, FDragEntryFrom,
                                 FMassSpring->Particles()[std::size_t(Index)].Position));
  return true;
}

// ---- Handlers ----

void TForm1::undoExecute() { MoveInHistory(&TSceneHistory::Undo); }

void TForm1::redoExecute() { MoveInHistory(&TSceneHistory::Redo); }

void TForm1::MoveInHistory(void (TSceneHistory::*Move)()) {
  // Undo and redo end a drag that is held: the drag so far is the entry
  // that goes first.
  EndDragEntry();
  FMassSpring->SetDragged(-1);
  (FHistory.*Move)();
  FMassSpring->Draw();
  UpdateHistoryActions();
}

void TForm1::singlestepExecute() {
  // One tick, exactly as the timer's, and only while the timer is off.
  if (Timer1->isActive()) return;
  Timer1Timer();
}
