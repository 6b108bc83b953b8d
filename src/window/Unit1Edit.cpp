// The window's undo history and single step: the menu "Úpravy" with its two
// items, "Jeden krok" in the menu "Animácia", their actions and handlers, and
// the recording of changes as history entries.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/widgets/ErrorGuard.h"
#include "window/Unit1.h"

namespace {

const QString UndoCaption = QStringLiteral("Späť");
const QString RedoCaption = QStringLiteral("Znova");

// "Späť" alone, or followed by what it will undo.
QString Named(const QString& Caption, bool Enabled, const QString& What) {
  return Enabled && !What.isEmpty() ? Caption + QStringLiteral(": ") + What : Caption;
}

}  // namespace

void TForm1::CreateEditMenuAndStep() {
  // Actions of the window, with their shortcuts, as the other six.
  struct TNewAction {
    QAction*& Action;
    const char* Name;
    QString Caption;
    QList<QKeySequence> Shortcuts;
    void (TForm1::*Handler)();
  };
  const TNewAction NewActions[] = {
      {undo, "undo", UndoCaption, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TForm1::undoExecute},
      {redo,
       "redo",
       RedoCaption,
       {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
       &TForm1::redoExecute},
      {singlestep,
       "singlestep",
       QStringLiteral("Jeden krok"),
       {QKeySequence(Qt::Key_F6)},
       &TForm1::singlestepExecute},
  };
  for (const TNewAction& New : NewActions) {
    New.Action = new QAction(New.Caption, this);
    New.Action->setObjectName(QLatin1String(New.Name));
    New.Action->setShortcuts(New.Shortcuts);
    New.Action->setShortcutContext(Qt::WindowShortcut);
    addAction(New.Action);
    connect(New.Action, &QAction::triggered, this,
            [this, Handler = New.Handler] { Guarded(this, [&] { (this->*Handler)(); }); });
  }
  // The shortcuts never change, so what the menu items show after their
  // caption is worked out once.
  FUndoKeys = QLatin1Char('\t') + undo->shortcut().toString(QKeySequence::NativeText);
  FRedoKeys = QLatin1Char('\t') + redo->shortcut().toString(QKeySequence::NativeText);

  // Menu items show their action's first shortcut and run the action; the
  // history's two follow their action's caption and state.
  const auto Item = [this](const char* Name, QAction* Linked) {
    auto* MenuItem = new QAction(this);
    MenuItem->setObjectName(QLatin1String(Name));
    connect(MenuItem, &QAction::triggered, Linked, &QAction::trigger);
    return MenuItem;
  };
  Upravy1 = new QMenu(QStringLiteral("Úpravy"), MainMenu1);
  Upravy1->setObjectName(QStringLiteral("Upravy1"));
  MainMenu1->insertMenu(Aplikcia2->menuAction(), Upravy1);
  Spat1 = Item("Spat1", undo);
  Znova1 = Item("Znova1", redo);
  Upravy1->addActions({Spat1, Znova1});

  Jedenkrok1 = Item("Jedenkrok1", singlestep);
  Jedenkrok1->setText(singlestep->text() + QLatin1Char('\t') +
                      singlestep->shortcut().toString(QKeySequence::NativeText));
  Aplikcia2->insertAction(Vyistiplochu1, Jedenkrok1);

  UpdateHistoryActions();
}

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
