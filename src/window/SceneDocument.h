#pragma once
// The window's document: the one scene, its undo history and the drag in
// progress. Every change the user makes to the scene is one operation here
// and makes one undo entry; the form, the mouse tools, the command line and
// dropped files change the scene only through it. Selection, mass labels,
// bounds and the animation step are no changes to undo and are passed on.
//
// No operation repaints. The scene document tells its listeners what changed, once
// an operation is done (one notice per operation), and the window repaints
// the drawing area and the tool windows from that notice.
#include <QFlags>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Progress.h"
#include "scene/UnitMassSpring.h"
#include "shapes/Shapes.h"
#include "window/SceneCommands.h"
#include "window/time/RunCommand.h"
#include "window/time/RunTimeline.h"

// What a notice of the scene document says may have changed.
enum class TSceneChange : unsigned {
  Vertices = 1 << 0,   // the vertices and springs: what the scene text holds
  Marks = 1 << 1,      // the picked vertex (a join's first end) or the marked vertices
  Held = 1 << 2,       // the vertex dragged or the marked vertices held by the mouse
  Look = 1 << 3,       // how the scene is drawn: the mass labels, the bounds
  History = 1 << 4,    // what undo or redo would do: an entry made, undone or
                       // redone, a held drag that moved its vertex first or came back
  Inspected = 1 << 5,  // the vertex the tool windows show
  Step = 1 << 6,       // a simulation step, which has drawn the scene itself
};
Q_DECLARE_FLAGS(TSceneChanges, TSceneChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSceneChanges)

// The changes the picture of the scene shows, so that the drawing area is
// drawn again for them. A vertex let go by the mouse (Held) is shown held
// until the next repaint.
constexpr TSceneChanges PictureChanges =
    TSceneChanges(TSceneChange::Vertices) | TSceneChange::Marks | TSceneChange::Look;

class TSceneDocument {
 public:
  // The scene draws on Image and takes its bounds from it.
  explicit TSceneDocument(TImage* Image);
  TSceneDocument(const TSceneDocument&) = delete;
  TSceneDocument& operator=(const TSceneDocument&) = delete;

  // ---- Notices ----

  // Listener runs after every operation that changed something, with what
  // it changed; an undoable change tells everything it may have touched, an
  // operation that is no change to undo only what it did change. A step is
  // told at once, also within Together.
  using TListener = std::function<void(TSceneChanges)>;
  void Listen(TListener Listener) { FListeners.push_back(std::move(Listener)); }
  // Runs Edit, holding the notices of the operations it makes, and tells
  // them as one notice at its end (also when Edit throws); returns what
  // they changed.
  TSceneChanges Together(const std::function<void()>& Edit);

  TMassSpring& Scene() { return *FScene; }
  const TMassSpring& Scene() const { return *FScene; }
  const TSceneHistory& History() const { return FHistory; }

  // ---- Changes, one undo entry each ----

  // A vertex at the point, at rest; What names the entry.
  void AddVertex(const QString& What, int X, int Y, double Mass);
  // A spring between A and B: an entry in each list, A's first.
  void Connect(int A, int B, double RestLength);
  // The first entry for the other end taken from each list, A's first.
  void Disconnect(int A, int B);
  // Every vertex removed; undo brings them back.
  void Clear();
  // A scene text read into the scene in place of it, or added to it (which
  // drops the selection); Name is the file's name for the entry. A text
  // that does not read, or that would make the scene larger than the limit,
  // throws EConvertError naming FileName, and the scene stays as it was.
  // Progress, when given, hears how far the reading has got and may stop it
  // by throwing (EAbort); the scene then stays as it was too.
  // A replacing load takes the text's physics settings (a text without them
  // is of the original model); an added text leaves the scene's, and gives
  // back the text's when they are others, for the caller to tell. Separator
  // is the decimal separator its reals are read with, 0 for the user's.
  std::optional<TPhysicsSettings> LoadText(const std::string& Text, const QString& FileName, bool Replace,
                                           TProgress* Progress = nullptr, char Separator = 0);
  // A scene file, read and then loaded as LoadText does; Progress hears of
  // both as one work.
  std::optional<TPhysicsSettings> LoadFile(const QString& FileName, bool Replace, TProgress* Progress = nullptr,
                                           char Separator = 0);
  // The scene's physics settings (scene/Physics.h), already checked.
  void SetPhysics(const TPhysicsSettings& Settings);

  // A vertex's position, mass (0 fixes it) and velocity, as typed in the
  // inspector; What names the entry ("zmena hmotnosti", ...).
  void SetVertexValues(const QString& What, int Index, TVector Position, double Mass, TVector Velocity);
  // The rest length of the entry at Place of Holder's list and of its
  // partner in the other end's list.
  void SetRestLength(int Holder, int Place, double RestLength);

  // ---- The marked vertices (a selection of several) ----

  const std::vector<int>& Marked() const { return FScene->Marked(); }
  void Mark(std::vector<int> Indices);
  void MarkAll();
  // Removes the marked vertices and every entry pointing to them (one entry
  // of the history, none when nothing is marked); the inspected vertex
  // follows its place or is dropped with it.
  void RemoveMarked(const QString& What = QStringLiteral("odstránenie vrcholov"));
  // The marked vertices dragged together, press to release one entry: each
  // keeps its place relative to the others, the step leaves them where they
  // are, and the move stops where one of them would leave the bounds.
  void BeginMoveMarked(int X, int Y);
  void MoveMarkedTo(int X, int Y);
  void EndMoveMarked();
  bool MovingMarked() const { return !FMoveIndices.empty(); }

  // The marked vertices and the springs between them as a scene text
  // (targets counted from the first of them), with the scene's physics
  // record when it has one; a pasted text's record is read and left aside.
  std::string MarkedText() const;
  // The marked vertices removed as RemoveMarked does, named "vystrihnutie".
  void CutMarked() { RemoveMarked(QStringLiteral("vystrihnutie vrcholov")); }
  // A scene text from the clipboard appended (one entry), its first vertex
  // put at At, or 20 pixels right and down from where the text has it when
  // At is null, and the whole then shifted back inside the bounds as far as
  // it can be; the pasted vertices become the marked ones. A text that does
  // not read, or whose vertices lie so far apart that one would land beyond
  // the double range, throws EConvertError naming the clipboard, and
  // nothing changes.
  void Paste(const std::string& Text, const TVector* At);
  // A ready shape with its top left corner at At, appended (one entry) and
  // marked. Parameters out of range throw EShapeError; a shape that would
  // not lie wholly in the bounds throws EConvertError; nothing changes then.
  void InsertShape(const TShape& Shape, TVector At);
  // Vertices appended (one entry named What) and marked.
  void AppendMarked(const QString& What, std::vector<TParticles> Vertices);

  // ---- The drag: press to release is one entry ----

  // Starts dragging vertex Index; a drag still held ends as an entry of its
  // own first.
  void BeginDrag(int Index);
  // Puts the dragged vertex at the point, clamped to the bounds.
  void DragTo(int X, int Y);
  // Ends the drag held, if any; the drag is an entry once it moved its vertex.
  void EndDrag();
  bool Dragging() const { return FScene->GetDragged() != -1; }

  // ---- Undo and redo ----

  // A held drag that has moved its vertex is the first thing undo takes
  // back; undo and redo end a held drag.
  // A run of the animation open is the next thing undo takes back, apart
  // from the ticks of a running animation since the last undo or redo.
  bool CanUndo() const;
  bool CanRedo() const;
  QString UndoText() const;
  QString RedoText() const { return FHistory.RedoText(); }
  void Undo();
  void Redo();

  // ---- No changes to undo ----

  // The vertex the inspector and the plot show: the one last pressed in the
  // drawing area, or -1.
  int Inspected() const { return FInspected < int(FScene->Particles().size()) ? FInspected : -1; }
  void Inspect(int Index);
  // The clock: steps the scene has made, counted back when a run is undone
  // or stepped back; each step that ended well is told (Step).
  long long Steps() const { return FSteps; }
  // The time the plot and the timeline show, in steps: the clock from where
  // it was last restarted (the plot's rows cleared, or the plot started
  // afresh), never below 0 (a run before that undone).
  long long Clock() const { return FSteps > FClockOrigin ? FSteps - FClockOrigin : 0; }
  void RestartClock() { FClockOrigin = FSteps; }

  void Select(int Index);
  int Selected() const { return FScene->GetSelected(); }
  void SetShowWeights(bool Value);
  void UpdateBounds();
  void Draw() { FScene->Draw(); }

  // ---- Runs: the steps as undo entries ----

  // One tick of the running animation; the scene repaints itself. The
  // ticks from a start of the animation (NewRun) up to the next change are
  // one entry, "animácia (N krokov)".
  void Step(bool BreakSprings, double Dt);
  // One single step (F6): single steps one after another are one entry,
  // "krok", "N krokov".
  void SingleStep(bool BreakSprings, double Dt);
  // The animation starts: the run before it, if any, is an entry of its own.
  void NewRun();
  // The animation stopped: the run stays open for steps back until the next
  // change, and undo names it with its steps.
  void RunStopped();
  // The steps of the present run the scene can be put back to (First to
  // Last of the timeline); none while a drag or a move is held.
  const TRunTimeline& Timeline() const { return FTimeline; }
  bool CanGoToStep() const { return FRun.Open && FTimeline.Active() && !Dragging() && !MovingMarked(); }
  bool CanStepBack() const { return CanGoToStep() && (FSteps > FTimeline.First() || FRun.Failed); }
  // The scene as it was at Step of the present run, exactly; the run's
  // entry then ends there, until a step goes on from it.
  void GoToStep(long long Step);
  void StepBack() {
    if (CanStepBack()) GoToStep(FRun.Failed ? FSteps : FSteps - 1);
  }

 private:
  // Makes the change and keeps its entry. A drag held through the change
  // becomes an entry before it and goes on as a new one after it.
  void Record(TSceneCommand* Command);
  void BeginDragEntry();
  // Makes the drag so far an entry, if it moved its vertex; says whether it
  // did.
  bool EndDragEntry();
  bool DragSoFarMoved() const;
  void MoveInHistory(void (TSceneHistory::*Move)());
  void HistoryChanged();
  // Tells the listeners of Changes now, or at the end of Together.
  void Notify(TSceneChanges Changes);
  void Send(TSceneChanges Changes);
  // Ends a move of the marked vertices, keeping it as an entry when it moved
  // them; says whether it did.
  bool EndMoveMarkedEntry();
  void StartMoveMarked(int X, int Y);

  // Steps the scene one tick within the open run of Kind.
  void RunStep(TRunCommand::TKind Kind, bool BreakSprings, double Dt);
  // The open run, if it made a step, becomes its entry.
  void EndRunEntry();
  // The open run closed and its timeline forgotten; gives back the vertices
  // at its start.
  std::vector<TParticles> CloseRun();
  bool RunSoFarMoved() const { return FRun.Open && (FSteps != FRun.From || FRun.Failed); }
  // The open run is the ticks of the animation since an undo or redo, still
  // running, with nothing held: undo and redo drop it.
  bool RunPassing() const;
  // Keeps Command in the history after the open run.
  void Push(TSceneCommand* Command);

  std::unique_ptr<TMassSpring> FScene;
  TSceneHistory FHistory;
  int FDragEntryIndex = -1;  // the dragged vertex whose entry is being made
  TVector FDragEntryFrom{};  // its position when that entry began
  // Whether the drag so far was last reported as something undo takes back;
  // a pointer move reports only when that changes.
  bool FShownDragMoved = false;
  int FInspected = -1;
  // The move of the marked vertices: who, where they were, where it began,
  // and how far the box around them may go each way.
  std::vector<int> FMoveIndices;
  std::vector<TVector> FMoveFrom;
  int FMoveX = 0, FMoveY = 0;
  double FMoveLeft = 0, FMoveRight = 0, FMoveUp = 0, FMoveDown = 0;
  long long FSteps = 0;
  long long FClockOrigin = 0;
  // The run not yet an entry: its kind, the clock and the vertices at its
  // start.
  struct TOpenRun {
    bool Open = false;
    TRunCommand::TKind Kind = TRunCommand::Animation;
    long long From = 0;
    bool Failed = false;  // its last step failed, with the vertices moved
    bool AfterUndo = false;  // began at the first tick after an undo or redo
    std::vector<TParticles> Start;
  } FRun;
  TRunTimeline FTimeline;
  // The scene was changed other than by a step since the timeline's last
  // state: the next step starts the timeline over.
  bool FTimelineStale = true;
  // The last change was an undo or a redo.
  bool FJustMovedInHistory = false;
  std::vector<TListener> FListeners;
  int FHeldNotices = 0;           // the depth of Together
  TSceneChanges FPendingChanges;  // what Together will tell
};
