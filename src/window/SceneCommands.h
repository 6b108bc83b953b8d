#pragma once
// The scene's undo history: one entry for every change the user makes to
// the scene, each able to take its change back and to make it again.
//
// An entry that edits (a vertex added, a spring joined or removed, a drag)
// keeps only what the edit touched and puts back exactly that; clearing and
// a replacing load keep the whole vertex list they replaced, moved aside and
// not copied, and an appending load keeps the vertices it added only while it
// is undone. The history is kept within a number of entries and within a
// number of bytes of kept vertex data.
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "scene/Physics.h"
#include "scene/UnitMassSpring.h"

// Whether two positions are the same to the bit: a drag that brought its
// vertex back exactly where it was changed nothing.
inline bool SameBits(const TVector& A, const TVector& B) { return std::memcmp(&A, &B, sizeof(TVector)) == 0; }

// The bytes a kept vertex list takes, its spring lists with it.
std::size_t KeptBytes(const std::vector<TParticles>& Particles);

// One entry. redo() makes the change, also the first time, when the entry is
// pushed; undo() takes it back. An entry whose first redo() changed nothing
// marks itself obsolete, and the history does not keep it.
class TSceneCommand : public QUndoCommand {
 public:
  // Kept is the vertex list the entry starts with; the small edits keep none.
  TSceneCommand(TMassSpring& Scene, const QString& Text, std::vector<TParticles> Kept = {})
      : QUndoCommand(Text), FScene(Scene), FKept(std::move(Kept)) {}

  // Bytes of vertex data the entry keeps (0 for the small edits).
  std::size_t HeldBytes() const { return FHeldBytes; }
  // Drops the kept data; the entry can no longer be undone. Only the oldest
  // entries are forgotten, so every entry below a forgotten one is forgotten.
  void Forget();
  bool Forgotten() const { return FForgotten; }

 protected:
  // Counts the kept bytes again; called after every redo() and undo() of an
  // entry that keeps vertices.
  void Recount();
  // Called by every redo(): a first redo() that changed nothing makes the
  // entry obsolete, so that the stack drops it.
  void Made(bool Changed);

  TMassSpring& FScene;
  // The vertices the entry keeps, counted by HeldBytes and dropped by Forget;
  // always empty for the small edits.
  std::vector<TParticles> FKept;

 private:
  std::size_t FHeldBytes = 0;
  bool FForgotten = false;
  bool FMadeOnce = false;
};

// Clearing (with an empty list) and a replacing load (with the loaded list):
// the scene's vertex list and the kept one change places, in both directions.
// A replacing load given the file's physics settings exchanges them with the
// scene's too.
class TReplaceCommand : public TSceneCommand {
 public:
  using TSceneCommand::TSceneCommand;
  TReplaceCommand(TMassSpring& Scene, const QString& Text, std::vector<TParticles> Kept,
                  const TPhysicsSettings& Physics)
      : TSceneCommand(Scene, Text, std::move(Kept)), FWithPhysics(true), FPhysics(Physics) {}
  void redo() override;
  void undo() override;

 private:
  void Exchange();
  bool FWithPhysics = false;
  TPhysicsSettings FPhysics;
};

// The scene's physics settings changed: the old ones and the new kept.
class TPhysicsCommand : public TSceneCommand {
 public:
  static const QString Text;  // what the menu calls it
  TPhysicsCommand(TMassSpring& Scene, const TPhysicsSettings& Settings)
      : TSceneCommand(Scene, Text), FOld(Scene.Physics()), FNew(Settings) {}
  void redo() override;
  void undo() override;

 private:
  TPhysicsSettings FOld;
  TPhysicsSettings FNew;
};

// A vertex added (a list of one) or an appending load: the vertices go to the
// end of the list and, undone, are taken from there into the entry again.
class TAppendCommand : public TSceneCommand {
 public:
  using TSceneCommand::TSceneCommand;
  void redo() override;
  void undo() override;

 private:
  int FFrom = 0;
};

// A spring joined: an entry at the end of each end's list.
class TConnectCommand : public TSceneCommand {
 public:
  TConnectCommand(TMassSpring& Scene, int From, int Target, double RestLength);
  void redo() override;
  void undo() override;

 private:
  // Takes back the entry that redo() put last in Holder's list, if it is
  // still there (tearing may have taken it).
  void TakeBack(int Holder, int Target);
  int FFrom;
  int FTarget;
  double FRestLength;
};

// A spring removed: the first entry for the other end in each list, each
// put back at the place it had.
class TDisconnectCommand : public TSceneCommand {
 public:
  TDisconnectCommand(TMassSpring& Scene, int A, int B);
  void redo() override;
  void undo() override;

 private:
  int FA;
  int FB;
  TMassSpring::TDisconnection FTaken{};
};

// One whole drag: the vertex's position before the press and after it.
class TDragCommand : public TSceneCommand {
 public:
  static const QString Text;  // what the menu calls a drag
  TDragCommand(TMassSpring& Scene, int Index, TVector From, TVector To);
  void redo() override;
  void undo() override;

 private:
  int FIndex;
  TVector FFrom;
  TVector FTo;
};

// The marked vertices removed with every entry pointing to them; undone,
// each vertex and entry goes back to its place and the targets are numbered
// as before. The removed vertices are the entry's kept data while it is done.
class TRemoveCommand : public TSceneCommand {
 public:
  TRemoveCommand(TMassSpring& Scene, const QString& Text, std::vector<int> Indices);
  void redo() override;
  void undo() override;

 private:
  std::vector<int> FIndices;
  TMassSpring::TRemoval FRemoval;
};

// Several vertices moved together: each one's position before and after.
class TMoveManyCommand : public TSceneCommand {
 public:
  static const QString Text;  // what the menu calls it
  TMoveManyCommand(TMassSpring& Scene, std::vector<int> Indices, std::vector<TVector> From,
                   std::vector<TVector> To);
  void redo() override;
  void undo() override;

 private:
  void Put(const std::vector<TVector>& Positions);
  std::vector<int> FIndices;
  std::vector<TVector> FFrom;
  std::vector<TVector> FTo;
};

// A vertex's own values typed in the inspector: position, mass (0 fixes it)
// and velocity, all three kept as they were before and after.
class TVertexValuesCommand : public TSceneCommand {
 public:
  struct TValues {
    TVector Position;
    double Mass;
    TVector Velocity;
  };
  TVertexValuesCommand(TMassSpring& Scene, const QString& Text, int Index, TValues New);
  void redo() override;
  void undo() override;

 private:
  void Put(const TValues& Values);
  int FIndex;
  TValues FOld{};
  TValues FNew;
};

// A spring's rest length typed in the inspector: the entry at Place of
// Holder's list and its partner, the entry of the other end that points
// back with the same rank among that end's entries for Holder.
class TRestLengthCommand : public TSceneCommand {
 public:
  TRestLengthCommand(TMassSpring& Scene, int Holder, int Place, double RestLength);
  void redo() override;
  void undo() override;

 private:
  struct TEntry {
    int Holder;
    int Place = -1;  // -1: no partner
    int Target;
    double Old = 0;
  };
  // Sets the entry's rest length if it still stands where it stood (tearing
  // may have taken it since).
  void Set(const TEntry& Entry, double RestLength);
  TEntry FFirst;
  TEntry FSecond;
  double FNew;
};

// The history: Qt's undo stack of scene entries, kept within its bounds.
class TSceneHistory {
 public:
  // At most this many entries; older ones are dropped.
  static constexpr int DefaultEntryLimit = 1000;
  // Kept vertex data of all entries together, beyond which the oldest
  // entries are forgotten; the newest entry is always kept whole.
  static constexpr std::size_t DefaultByteBudget = std::size_t(32) << 20;

  explicit TSceneHistory(std::size_t ByteBudget = DefaultByteBudget, int EntryLimit = DefaultEntryLimit);

  // Makes the change and keeps the entry (the history takes it over).
  void Push(TSceneCommand* Command);
  bool CanUndo() const;
  bool CanRedo() const { return FStack.canRedo(); }
  void Undo();
  void Redo();
  QString UndoText() const { return FStack.undoText(); }
  QString RedoText() const { return FStack.redoText(); }

  int Count() const { return FStack.count(); }
  std::size_t HeldBytes() const;
  std::size_t ByteBudget() const { return FByteBudget; }

 private:
  TSceneCommand* Entry(int Index) const;

  QUndoStack FStack;
  std::size_t FByteBudget;
};
