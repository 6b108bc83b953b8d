// The scene model and its editing operations.
#include "scene/UnitMassSpring.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "scene/ExtendedMath.h"

// Holds the scene's vertex list and the edits made to it. Springs refer to their targets by vertex
// index, so an edit that shifts indices must also renumber targets, selection, drag and marks,
// while the held flags are dropped. Removals return what they took, and matching put-back methods
// restore it if the list is as the removal left it. Marks stay sorted, unique and in range, which
// the binary searches here need. Most edits trust the indices passed to them and do not repaint.
TVector Gravity = {0, 0};

TVector MakeVector(double X, double Y) { return TVector{X, Y}; }

TMassSpring::TMassSpring(TImage* Image) : FImage(Image) {
  // Gravity is one global shared by all scenes, so each construction sets it again.
  Gravity = MakeVector(0, 9.81);
  // Reads the image's size through FImage, so Image must not be null.
  UpdateBounds();
  FDragged = -1;
  FShowWeights = true;
}

void TMassSpring::Clear() {
  // The vertex list is exchanged for an empty one, as the window's undoable
  // clearing does; that also drops the selection and a drag held through
  // the clearing, which would name a vertex that is gone.
  std::vector<TParticles> None;
  ExchangeParticles(None);
  Draw();
}

void TMassSpring::SetShowWeights(bool Value) { FShowWeights = Value; }

void TMassSpring::SetPhysics(const TPhysicsSettings& Settings) {
  CheckPhysicsSettings(Settings);
  // The original model has no numbers: its settings are always the same.
  FPhysics = Settings.Model == TPhysicsModel::Original ? TPhysicsSettings{} : Settings;
}

// The bounds are stored, not followed, so this has to be called again whenever the image changes
// size. A height of 600 gives a floor at 570.
void TMassSpring::UpdateBounds() {
  FFloorY = FImage->Height() - 30;
  FRightX = FImage->Width();
}

// The cast picks the double overload; passing the int on unchanged would make this call itself
// without end.
void TMassSpring::AddSpring(int From, int Target, int RestLength) { AddSpring(From, Target, double(RestLength)); }

// Adds one direction only, so a whole spring takes two calls with the ends exchanged. An entry for
// the same target already in the list is not looked for.
void TMassSpring::AddSpring(int From, int Target, double RestLength) {
  FParticles[From].Springs.push_back(TSpring{Target, RestLength});
}

TMassSpring::TTakenSpring TMassSpring::RemoveSpring(int From, int Target) {
  TTakenSpring Taken{From, FindSpring(From, Target), TSpring{Target, 0}};
  if (Taken.Place >= 0) {
    // The entry is copied before erasing, which shifts the later entries down over it.
    Taken.Spring = FParticles[From].Springs[std::size_t(Taken.Place)];
    EraseSpring(From, Taken.Place);
  }
  return Taken;
}

// With two different vertices the removals touch separate lists, so they can be undone in either
// order. If A equals B, the second place was found after the first erasure, so Second has to go
// back first.
TMassSpring::TDisconnection TMassSpring::Disconnect(int A, int B) {
  TDisconnection Done;
  Done.First = RemoveSpring(A, B);
  Done.Second = RemoveSpring(B, A);
  return Done;
}

void TMassSpring::PutBackSpring(const TTakenSpring& Taken) {
  if (Taken.Place < 0) return;
  std::vector<TSpring>& Springs = FParticles[Taken.Holder].Springs;
  // Clamping keeps the insert position valid: place 4 in a list that now has 2 entries becomes 2,
  // the end.
  const std::size_t Place = std::min(std::size_t(Taken.Place), Springs.size());
  Springs.insert(Springs.begin() + std::ptrdiff_t(Place), Taken.Spring);
}

void TMassSpring::AddParticle(TVector Position, TVector Velocity, double Mass) {
  // Appended as the window's undoable adding and an appending load append.
  std::vector<TParticles> One;
  // The fields go in the order position, mass, velocity, unlike the parameters.
  One.push_back(TParticles{Position, Mass, Velocity, {}});
  AppendParticles(One);
}

int TMassSpring::FindParticle(int X, int Y) const {
  // The window's bounds are worked out as integers (64-bit, so X + 15 cannot
  // wrap) and compared with the double coordinates, all strictly.
  const double Left = double(std::int64_t(X) - 15), Right = double(std::int64_t(X) + 15);
  const double Top = double(std::int64_t(Y) - 15), Bottom = double(std::int64_t(Y) + 15);
  // Searching from the end lets the vertex with the highest index win where several overlap. For X
  // = 100 a vertex matches between 85 and 115, but not at exactly 115.
  for (int I = int(FParticles.size()) - 1; I >= 0; --I) {
    const TVector& P = FParticles[I].Position;
    if (Left < P.X && P.X < Right && Top < P.Y && P.Y < Bottom) return I;
  }
  return -1;
}

void TMassSpring::MoveDragged(int X, int Y) {
  if (FDragged < 0 || FDragged >= int(FParticles.size())) return;  // no vertex by that index
  TVector& P = FParticles[FDragged].Position;
  P.X = double(std::max(0, std::min(X, FRightX)));
  // The outer max wins when the floor is negative, as for an image less than 30 pixels high, so
  // the result is then 0.
  P.Y = double(std::max(0, std::min(Y, FFloorY)));
}

// A second call with the same list brings the vertices back, but not the selection, drag, marks or
// held flags, which are indices into the list swapped out.
void TMassSpring::ExchangeParticles(std::vector<TParticles>& Other) {
  FParticles.swap(Other);
  FSelected = -1;
  FDragged = -1;
  FMarked.clear();
  ClearHeld();
}

// Existing indices do not change, so selection and marks stay valid. Held flags are not extended;
// Held reports false beyond their end.
void TMassSpring::AppendParticles(std::vector<TParticles>& Tail) {
  FParticles.insert(FParticles.end(), std::make_move_iterator(Tail.begin()),
                    std::make_move_iterator(Tail.end()));
  std::vector<TParticles>().swap(Tail);  // its memory too
}

void TMassSpring::TakeParticles(int From, std::vector<TParticles>& Tail) {
  const auto First = FParticles.begin() + From;
  // The vertices must be moved out before the erase below destroys their slots.
  Tail.assign(std::make_move_iterator(First), std::make_move_iterator(FParticles.end()));
  FParticles.erase(First, FParticles.end());
  if (FSelected >= From) FSelected = -1;
  if (FDragged >= From) FDragged = -1;
  // Marks are ascending, so all those from From on form one tail: marks 1, 4, 7 cut at 4 leave
  // only 1.
  FMarked.erase(std::lower_bound(FMarked.begin(), FMarked.end(), From), FMarked.end());
  ClearHeld();
}

int TMassSpring::FindSpring(int From, int Target) const {
  const std::vector<TSpring>& Springs = FParticles[From].Springs;
  for (std::size_t Place = 0; Place < Springs.size(); ++Place)
    if (Springs[Place].Target == Target) return int(Place);
  return -1;
}

// Place must be a real position, not the -1 of a failed search. Places after it move down by one.
void TMassSpring::EraseSpring(int From, int Place) {
  std::vector<TSpring>& Springs = FParticles[From].Springs;
  Springs.erase(Springs.begin() + Place);
}

void TMassSpring::SetPosition(int Index, TVector Position) { FParticles[Index].Position = Position; }

void TMassSpring::SetVertexValues(int Index, TVector Position, double Mass, TVector Velocity) {
  TParticles& Particle = FParticles[Index];
  Particle.Position = Position;
  Particle.Mass = Mass;
  Particle.Velocity = Velocity;
}

void TMassSpring::SetRestLength(int From, int Place, double RestLength) {
  FParticles[From].Springs[std::size_t(Place)].RestLength = RestLength;
}

// ---- Marks, held vertices, removal ----

void TMassSpring::SetMarked(std::vector<int> Indices) {
  // Sorting comes first because unique drops only neighbouring duplicates. With 5 vertices, 7, 2,
  // 2, -1 ends as just 2.
  std::sort(Indices.begin(), Indices.end());
  Indices.erase(std::unique(Indices.begin(), Indices.end()), Indices.end());
  const int Count = int(FParticles.size());
  Indices.erase(std::remove_if(Indices.begin(), Indices.end(), [Count](int I) { return I < 0 || I >= Count; }),
                Indices.end());
  FMarked = std::move(Indices);
}

bool TMassSpring::IsMarked(int Index) const { return std::binary_search(FMarked.begin(), FMarked.end(), Index); }

void TMassSpring::SetHeld(const std::vector<int>& Indices) {
  ClearHeld();
  for (const int I : Indices) {
    if (I < 0 || I >= int(FParticles.size())) continue;
    // Resizing only once a valid index turns up keeps FHeld empty when nothing is held; later
    // rounds leave the size alone.
    FHeld.resize(FParticles.size(), 0);
    FHeld[std::size_t(I)] = 1;
  }
}

TMassSpring::TRemoval TMassSpring::RemoveParticles(const std::vector<int>& Indices) {
  TRemoval Removal;
  Removal.Indices = Indices;
  const int Count = int(FParticles.size());
  // Each old index's new one, -1 for a removed vertex.
  std::vector<int> NewIndex(std::size_t(Count), 0);
  for (const int I : Indices) NewIndex[std::size_t(I)] = -1;
  int Next = 0;
  for (int& New : NewIndex)
    if (New == 0) New = Next++;
  // Removing 1 and 3 of 5 vertices gives the new indices 0, -1, 1, -1, 2. A target past the end
  // moves down by the number removed, so 5 becomes 3, and a negative one stays.
  const auto Renumber = [&](int Old) {
    return Old >= 0 && Old < Count ? NewIndex[std::size_t(Old)] : (Old >= Count ? Old - (Count - Next) : Old);
  };
  std::vector<TParticles> Kept;
  Kept.reserve(std::size_t(Next));
  for (int I = 0; I < Count; ++I) {
    TParticles& Particle = FParticles[std::size_t(I)];
    if (NewIndex[std::size_t(I)] < 0) {
      // Moved out before any renumbering, so its springs keep their old targets.
      Removal.Vertices.push_back(std::move(Particle));
      continue;
    }
    std::vector<TSpring>& Springs = Particle.Springs;
    std::size_t To = 0;
    for (std::size_t Place = 0; Place < Springs.size(); ++Place) {
      const int Target = Springs[Place].Target;
      if (Target >= 0 && Target < Count && NewIndex[std::size_t(Target)] < 0) {
        // Holder and place are both recorded in the old numbering, which is what putting back
        // needs.
        Removal.Entries.push_back(TTakenSpring{I, int(Place), Springs[Place]});
        continue;
      }
      // To never passes Place, so compacting in place overwrites no entry still to be read.
      Springs[To] = Springs[Place];
      Springs[To++].Target = Renumber(Target);
    }
    Springs.resize(To);
    Kept.push_back(std::move(Particle));
  }
  FParticles.swap(Kept);
  if (FSelected >= 0 && FSelected < Count) FSelected = NewIndex[std::size_t(FSelected)];
  if (FDragged >= 0 && FDragged < Count) FDragged = NewIndex[std::size_t(FDragged)];
  std::vector<int> Marked;
  // The new indices rise with the old ones, so the marks stay sorted.
  for (const int I : FMarked)
    if (NewIndex[std::size_t(I)] >= 0) Marked.push_back(NewIndex[std::size_t(I)]);
  FMarked.swap(Marked);
  ClearHeld();
  return Removal;
}

void TMassSpring::PutBackParticles(TRemoval& Removal) {
  const int Remaining = int(FParticles.size());
  const int Count = Remaining + int(Removal.Indices.size());
  // Each remaining vertex's old index.
  std::vector<int> OldIndex;
  OldIndex.reserve(std::size_t(Remaining));
  std::size_t R = 0;
  // Walks the old indices beside the removed ones, which must therefore be ascending. With 1 and 3
  // removed from 5, OldIndex becomes 0, 2, 4.
  for (int I = 0; I < Count; ++I) {
    if (R < Removal.Indices.size() && Removal.Indices[R] == I)
      ++R;
    else
      OldIndex.push_back(I);
  }
  const auto Renumber = [&](int New) {
    return New >= 0 && New < Remaining ? OldIndex[std::size_t(New)]
                                       : (New >= Remaining ? New + (Count - Remaining) : New);
  };
  // The static_cast keeps this a variable; written as std::size_t(Count), it would declare a
  // function.
  std::vector<TParticles> All(static_cast<std::size_t>(Count));
  for (int New = 0; New < Remaining; ++New) {
    TParticles& Particle = FParticles[std::size_t(New)];
    // Only entries that stayed in the lists are renumbered; those in Removal still carry old
    // targets and go back later.
    for (TSpring& Spring : Particle.Springs) Spring.Target = Renumber(Spring.Target);
    All[std::size_t(OldIndex[std::size_t(New)])] = std::move(Particle);
  }
  for (std::size_t K = 0; K < Removal.Indices.size(); ++K)
    All[std::size_t(Removal.Indices[K])] = std::move(Removal.Vertices[K]);
  FParticles.swap(All);
  if (FSelected >= 0 && FSelected < Remaining) FSelected = OldIndex[std::size_t(FSelected)];
  if (FDragged >= 0 && FDragged < Remaining) FDragged = OldIndex[std::size_t(FDragged)];
  // The entries were taken in ascending places of each list, so each goes
  // back after the ones before it.
  for (const TTakenSpring& Taken : Removal.Entries) PutBackSpring(Taken);
  FMarked = Removal.Indices;
  ClearHeld();
  Removal.Vertices.clear();
  Removal.Entries.clear();
}

std::vector<TParticles> TMassSpring::CopyParticles(const std::vector<int>& Indices) const {
  std::vector<TParticles> Copies;
  Copies.reserve(Indices.size());
  for (const int I : Indices) {
    const TParticles& Particle = FParticles[std::size_t(I)];
    Copies.push_back(TParticles{Particle.Position, Particle.Mass, Particle.Velocity, {}});
    for (const TSpring& Spring : Particle.Springs) {
      // The position found in the ascending Indices is the copy's new target. For 2, 5, 9 a spring
      // to 9 gets target 2, while one to 7 lands on 9, does not match and is left out.
      const auto Found = std::lower_bound(Indices.begin(), Indices.end(), Spring.Target);
      if (Found != Indices.end() && *Found == Spring.Target)
        Copies.back().Springs.push_back(TSpring{int(Found - Indices.begin()), Spring.RestLength});
    }
  }
  return Copies;
}
