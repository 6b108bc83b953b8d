// The scene model and its editing operations.
#include "scene/UnitMassSpring.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "scene/ExtendedMath.h"

TVector Gravity = {0, 0};

TVector MakeVector(double X, double Y) { return TVector{X, Y}; }

TMassSpring::TMassSpring(TImage* Image) : FImage(Image) {
  Gravity = MakeVector(0, 9.81);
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

void TMassSpring::UpdateBounds() {
  FFloorY = FImage->Height() - 30;
  FRightX = FImage->Width();
}

void TMassSpring::AddSpring(int From, int Target, int RestLength) { AddSpring(From, Target, double(RestLength)); }

void TMassSpring::AddSpring(int From, int Target, double RestLength) {
  FParticles[From].Springs.push_back(TSpring{Target, RestLength});
}

TMassSpring::TTakenSpring TMassSpring::RemoveSpring(int From, int Target) {
  TTakenSpring Taken{From, FindSpring(From, Target), TSpring{Target, 0}};
  if (Taken.Place >= 0) {
    Taken.Spring = FParticles[From].Springs[std::size_t(Taken.Place)];
    EraseSpring(From, Taken.Place);
  }
  return Taken;
}

TMassSpring::TDisconnection TMassSpring::Disconnect(int A, int B) {
  TDisconnection Done;
  Done.First = RemoveSpring(A, B);
  Done.Second = RemoveSpring(B, A);
  return Done;
}

void TMassSpring::PutBackSpring(const TTakenSpring& Taken) {
  if (Taken.Place < 0) return;
  std::vector<TSpring>& Springs = FParticles[Taken.Holder].Springs;
  const std::size_t Place = std::min(std::size_t(Taken.Place), Springs.size());
  Springs.insert(Springs.begin() + std::ptrdiff_t(Place), Taken.Spring);
}

void TMassSpring::AddParticle(TVector Position, TVector Velocity, double Mass) {
  // Appended as the window's undoable adding and an appending load append.
  std::vector<TParticles> One;
  One.push_back(TParticles{Position, Mass, Velocity, {}});
  AppendParticles(One);
}

int TMassSpring::FindParticle(int X, int Y) const {
  // The window's bounds are worked out as integers (64-bit, so X + 15 cannot
  // wrap) and compared with the double coordinates, all strictly.
  const double Left = double(std::int64_t(X) - 15), Right = double(std::int64_t(X) + 15);
  const double Top = double(std::int64_t(Y) - 15), Bottom = double(std::int64_t(Y) + 15);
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
  P.Y = double(std::max(0, std::min(Y, FFloorY)));
}

void TMassSpring::ExchangeParticles(std::vector<TParticles>& Other) {
  FParticles.swap(Other);
  FSelected = -1;
  FDragged = -1;
}

void TMassSpring::AppendParticles(std::vector<TParticles>& Tail) {
  FParticles.insert(FParticles.end(), std::make_move_iterator(Tail.begin()),
                    std::make_move_iterator(Tail.end()));
  std::vector<TParticles>().swap(Tail);  // its memory too
}

void TMassSpring::TakeParticles(int From, std::vector<TParticles>& Tail) {
  const auto First = FParticles.begin() + From;
  Tail.assign(std::make_move_iterator(First), std::make_move_iterator(FParticles.end()));
  FParticles.erase(First, FParticles.end());
  if (FSelected >= From) FSelected = -1;
  if (FDragged >= From) FDragged = -1;
}

int TMassSpring::FindSpring(int From, int Target) const {
  const std::vector<TSpring>& Springs = FParticles[From].Springs;
  for (std::size_t Place = 0; Place < Springs.size(); ++Place)
    if (Springs[Place].Target == Target) return int(Place);
  return -1;
}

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
