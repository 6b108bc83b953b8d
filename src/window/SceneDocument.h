#pragma once
// The window's document: the one scene, its undo history and the drag in
// progress. Every change the user makes to the scene is one operation here
// and makes one undo entry; the form, the mouse tools, the command line and
// dropped files change the scene only through it. Selection, mass labels,
// bounds and the animation step are no changes to undo and are passed on.
//
// No operation repaints: the caller repaints once it is done.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Progress.h"
#include "scene/UnitMassSpring.h"
#include "shapes/Shapes.h"
#include "window/SceneCommands.h"

class TSceneDocument {
 public:
  // The scene draws on Image and takes its bounds from it.
  explicit TSceneDocument(TImage* Image);
  TSceneDocument(const TSceneDocument&) = delete;
  TSceneDocument& operator=(const TSceneDocument&) = delete;

  // Called whenever what undo or redo would do may have changed: an entry
  // made, undone or redone, or a held drag that moved its vertex for the
  // first time or came back.
  std::function<void()> OnHistoryChange;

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
  // Separator is the decimal separator its reals are read with, 0 for the
  // user's.
  void LoadText(const std::string& Text, const QString& FileName, bool Replace, TProgress* Progress = nullptr,
                char Separator = 0);
  // A scene file, read and then loaded as LoadText does; Progress hears of
  // both as one work.
  void LoadFile(const QString& FileName, bool Replace, TProgress* Progress = nullptr, char Separator = 0);

  // A vertex's position, mass (0 fixes it) and velocity, as typed in the
  // inspector; What names the entry ("zmena hmotnosti", ...).
  void SetVertexValues(const QString& What, int Index, TVector Position, double Mass, TVector Velocity);
  // The rest length of the entry at Place of Holder's list and of its
  // partner in the other end's list.
  void SetRestLength(int Holder, int Place, double RestLength);

  // ---- The marked vertices (a selection of several) ----

  const std::vector<int>& Marked() const { return FScene->Marked(); }
  void Mark(std::vector<int> Indices) { FScene->SetMarked(std::move(Indices)); }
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
  // (targets counted from the first of them).
  std::string MarkedText() const;
  // The marked vertices removed as RemoveMarked does, named "vystrihnutie".
  void CutMarked() { RemoveMarked(QStringLiteral("vystrihnutie vrcholov")); }
  // A scene text from the clipboard appended (one entry), its first vertex
  // put at At, or 20 pixels right and down from where the text has it when
  // At is null, and the whole then shifted back inside the bounds as far as
  // it can be; the pasted vertices become the marked ones. A text that does
  // not read throws EConvertError naming the clipboard, and nothing changes.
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
  bool CanUndo() const { return DragSoFarMoved() || FHistory.CanUndo(); }
  bool CanRedo() const { return FHistory.CanRedo(); }
  QString UndoText() const { return DragSoFarMoved() ? TDragCommand::Text : FHistory.UndoText(); }
  QString RedoText() const { return FHistory.RedoText(); }
  void Undo();
  void Redo();

  // ---- No changes to undo ----

  // The vertex the inspector and the plot show: the one last pressed in the
  // drawing area, or -1.
  int Inspected() const { return FInspected < int(FScene->Particles().size()) ? FInspected : -1; }
  void Inspect(int Index) { FInspected = Index; }
  // Steps made so far; OnStep runs after each one that ended well.
  long long Steps() const { return FSteps; }
  std::function<void()> OnStep;

  void Select(int Index) { FScene->SetSelected(Index); }
  int Selected() const { return FScene->GetSelected(); }
  void SetShowWeights(bool Value) { FScene->SetShowWeights(Value); }
  void UpdateBounds() { FScene->UpdateBounds(); }
  // One simulation step; the scene repaints itself.
  void Step(bool BreakSprings, double Dt);
  void Draw() { FScene->Draw(); }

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
  // Ends a move of the marked vertices, keeping it as an entry when it moved
  // them; says whether it did.
  bool EndMoveMarkedEntry();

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
};
