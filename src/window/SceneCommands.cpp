// The entries of the scene's undo history and the history itself.
#include "window/SceneCommands.h"

std::size_t KeptBytes(const std::vector<TParticles>& Particles) {
  std::size_t Bytes = Particles.capacity() * sizeof(TParticles);
  for (const TParticles& Particle : Particles) Bytes += Particle.Springs.capacity() * sizeof(TSpring);
  return Bytes;
}

// ---- Entries ----

void TSceneCommand::Forget() {
  std::vector<TParticles>().swap(FKept);
  FHeldBytes = 0;
  FForgotten = true;
}

void TSceneCommand::Recount() { FHeldBytes = KeptBytes(FKept); }

void TSceneCommand::Made(bool Changed) {
  if (!FMadeOnce && !Changed) setObsolete(true);
  FMadeOnce = true;
}

void TReplaceCommand::redo() {
  const bool Changed =
      !(FKept.empty() && FScene.Particles().empty()) || (FWithPhysics && FPhysics != FScene.Physics());
  Exchange();
  Made(Changed);
}

void TReplaceCommand::undo() { Exchange(); }

void TReplaceCommand::Exchange() {
  FScene.ExchangeParticles(FKept);
  if (FWithPhysics) {
    const TPhysicsSettings Old = FScene.Physics();
    FScene.SetPhysics(FPhysics);
    FPhysics = Old;
  }
  Recount();
}

const QString TPhysicsCommand::Text = QStringLiteral("zmena nastavení fyziky");

void TPhysicsCommand::redo() {
  FScene.SetPhysics(FNew);
  Made(FOld != FScene.Physics());
}

void TPhysicsCommand::undo() { FScene.SetPhysics(FOld); }

void TAppendCommand::redo() {
  // Vertices are added and taken only at the end, and the entries above this
  // one are undone whenever this one is made again, so the list has the same
  // length at every redo().
  FFrom = int(FScene.Particles().size());
  const bool Changed = !FKept.empty();
  FScene.AppendParticles(FKept);
  Made(Changed);
  Recount();
}

void TAppendCommand::undo() {
  FScene.TakeParticles(FFrom, FKept);
  Recount();
}

TConnectCommand::TConnectCommand(TMassSpring& Scene, int From, int Target, double RestLength)
    : TSceneCommand(Scene, QStringLiteral("pridanie spojenia")),
      FFrom(From),
      FTarget(Target),
      FRestLength(RestLength) {}

void TConnectCommand::redo() {
  FScene.AddSpring(FFrom, FTarget, FRestLength);
  FScene.AddSpring(FTarget, FFrom, FRestLength);
  Made(true);
}

void TConnectCommand::undo() {
  TakeBack(FTarget, FFrom);
  TakeBack(FFrom, FTarget);
}

void TConnectCommand::TakeBack(int Holder, int Target) {
  // Entries after this one's come only from later entries, which are undone
  // by now; tearing removes the first entry for a target, so when the last
  // entry points to Target it is this one's, and when this one's was torn no
  // entry for Target is left to be mistaken for it.
  const std::vector<TSpring>& Springs = FScene.Particles()[std::size_t(Holder)].Springs;
  if (!Springs.empty() && Springs.back().Target == Target)
    FScene.EraseSpring(Holder, int(Springs.size()) - 1);
}

TDisconnectCommand::TDisconnectCommand(TMassSpring& Scene, int A, int B)
    : TSceneCommand(Scene, QStringLiteral("zmazanie spojenia")), FA(A), FB(B) {}

void TDisconnectCommand::redo() {
  FTaken = FScene.Disconnect(FA, FB);
  Made(FTaken.First.Place >= 0 || FTaken.Second.Place >= 0);
}

void TDisconnectCommand::undo() {
  // In the reverse order of the removal; tearing while the animation ran
  // may have shortened a list since, which PutBackSpring allows for.
  FScene.PutBackSpring(FTaken.Second);
  FScene.PutBackSpring(FTaken.First);
}

const QString TDragCommand::Text = QStringLiteral("presunutie vrcholu");

TDragCommand::TDragCommand(TMassSpring& Scene, int Index, TVector From, TVector To)
    : TSceneCommand(Scene, Text), FIndex(Index), FFrom(From), FTo(To) {}

void TDragCommand::redo() {
  FScene.SetPosition(FIndex, FTo);
  Made(!SameBits(FFrom, FTo));
}

void TDragCommand::undo() { FScene.SetPosition(FIndex, FFrom); }

TRemoveCommand::TRemoveCommand(TMassSpring& Scene, const QString& Text, std::vector<int> Indices)
    : TSceneCommand(Scene, Text), FIndices(std::move(Indices)) {}

void TRemoveCommand::redo() {
  FRemoval = FScene.RemoveParticles(FIndices);
  FKept.swap(FRemoval.Vertices);
  Made(!FIndices.empty());
  Recount();
}

void TRemoveCommand::undo() {
  FRemoval.Vertices.swap(FKept);
  FScene.PutBackParticles(FRemoval);
  FKept.clear();
  Recount();
}

const QString TMoveManyCommand::Text = QStringLiteral("presunutie vrcholov");

TMoveManyCommand::TMoveManyCommand(TMassSpring& Scene, std::vector<int> Indices, std::vector<TVector> From,
                                   std::vector<TVector> To)
    : TSceneCommand(Scene, Text), FIndices(std::move(Indices)), FFrom(std::move(From)), FTo(std::move(To)) {}

void TMoveManyCommand::redo() {
  bool Changed = false;
  for (std::size_t K = 0; K < FIndices.size(); ++K) Changed |= !SameBits(FFrom[K], FTo[K]);
  Put(FTo);
  Made(Changed);
}

void TMoveManyCommand::undo() { Put(FFrom); }

void TMoveManyCommand::Put(const std::vector<TVector>& Positions) {
  for (std::size_t K = 0; K < FIndices.size(); ++K) FScene.SetPosition(FIndices[K], Positions[K]);
}

TVertexValuesCommand::TVertexValuesCommand(TMassSpring& Scene, const QString& Text, int Index, TValues New)
    : TSceneCommand(Scene, Text), FIndex(Index), FNew(New) {
  const TParticles& Particle = Scene.Particles()[std::size_t(Index)];
  FOld = TValues{Particle.Position, Particle.Mass, Particle.Velocity};
}

void TVertexValuesCommand::redo() {
  Put(FNew);
  Made(!SameBits(FOld.Position, FNew.Position) || !SameBits(FOld.Velocity, FNew.Velocity) ||
       std::memcmp(&FOld.Mass, &FNew.Mass, sizeof(double)) != 0);
}

void TVertexValuesCommand::undo() { Put(FOld); }

void TVertexValuesCommand::Put(const TValues& Values) {
  FScene.SetVertexValues(FIndex, Values.Position, Values.Mass, Values.Velocity);
}

TRestLengthCommand::TRestLengthCommand(TMassSpring& Scene, int Holder, int Place, double RestLength)
    : TSceneCommand(Scene, QStringLiteral("zmena dĺžky pružiny")), FNew(RestLength) {
  const std::vector<TParticles>& Particles = Scene.Particles();
  const std::vector<TSpring>& Springs = Particles[std::size_t(Holder)].Springs;
  const int Target = Springs[std::size_t(Place)].Target;
  FFirst = TEntry{Holder, Place, Target, Springs[std::size_t(Place)].RestLength};
  // The rank of this entry among Holder's entries for Target.
  int Rank = 0;
  for (int I = 0; I < Place; ++I) Rank += Springs[std::size_t(I)].Target == Target;
  FSecond = TEntry{Target, -1, Holder};
  if (Target == Holder) return;  // a vertex joined to itself has no partner
  const std::vector<TSpring>& Back = Particles[std::size_t(Target)].Springs;
  for (std::size_t I = 0; I < Back.size(); ++I)
    if (Back[I].Target == Holder && Rank-- == 0) {
      FSecond.Place = int(I);
      FSecond.Old = Back[I].RestLength;
      break;
    }
}

void TRestLengthCommand::redo() {
  Set(FFirst, FNew);
  Set(FSecond, FNew);
  Made(!(FFirst.Old == FNew && (FSecond.Place < 0 || FSecond.Old == FNew)));
}

void TRestLengthCommand::undo() {
  Set(FSecond, FSecond.Old);
  Set(FFirst, FFirst.Old);
}

void TRestLengthCommand::Set(const TEntry& Entry, double RestLength) {
  if (Entry.Place < 0) return;
  const std::vector<TSpring>& Springs = FScene.Particles()[std::size_t(Entry.Holder)].Springs;
  if (std::size_t(Entry.Place) < Springs.size() && Springs[std::size_t(Entry.Place)].Target == Entry.Target)
    FScene.SetRestLength(Entry.Holder, Entry.Place, RestLength);
}

// ---- History ----

TSceneHistory::TSceneHistory(std::size_t ByteBudget, int EntryLimit) : FByteBudget(ByteBudget) {
  FStack.setUndoLimit(EntryLimit);
}

TSceneCommand* TSceneHistory::Entry(int Index) const {
  // The stack holds only scene entries, and hands them out as const.
  return const_cast<TSceneCommand*>(static_cast<const TSceneCommand*>(FStack.command(Index)));
}

void TSceneHistory::Push(TSceneCommand* Command) {
  FStack.push(Command);  // runs redo(); an obsolete entry is deleted at once
  // After a push every entry is done. Forget from the oldest on until the
  // kept data fits, or until no older entry keeps any: the newest is always
  // kept whole.
  if (FStack.count() == 0) return;
  const std::size_t Newest = Entry(FStack.count() - 1)->HeldBytes();
  std::size_t Older = HeldBytes() - Newest;
  for (int I = 0; I + 1 < FStack.count() && Older > 0 && Older + Newest > FByteBudget; ++I) {
    TSceneCommand* Old = Entry(I);
    Older -= Old->HeldBytes();
    Old->Forget();
  }
}

bool TSceneHistory::CanUndo() const { return FStack.canUndo() && !Entry(FStack.index() - 1)->Forgotten(); }

void TSceneHistory::Undo() {
  if (CanUndo()) FStack.undo();
}

void TSceneHistory::Redo() {
  if (CanRedo()) FStack.redo();
}

std::size_t TSceneHistory::HeldBytes() const {
  std::size_t Total = 0;
  for (int I = 0; I < FStack.count(); ++I) Total += Entry(I)->HeldBytes();
  return Total;
}
