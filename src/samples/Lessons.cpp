#include "samples/Lessons.h"

#include "scene/Physics.h"

namespace {

void Spring(TMassSpring& Scene, int A, int B, int RestLength) {
  Scene.AddSpring(A, B, RestLength);
  Scene.AddSpring(B, A, RestLength);
}

int Vertex(TMassSpring& Scene, double X, double Y, double Mass, double VX = 0, double VY = 0) {
  Scene.AddParticle(MakeVector(X, Y), MakeVector(VX, VY), Mass);
  return int(Scene.Particles().size()) - 1;
}

}  // namespace

void AddSpringOscillators(TMassSpring& Scene) {
  Scene.SetPhysics(NewtonPhysics());
  // The equilibria: m g / k below the springs' rest, 78.48 px for 4 kg and
  // 19.62 px for 1 kg.
  for (const int X : {240, 440}) {
    const int Top = Vertex(Scene, X, 60, 0);
    Spring(Scene, Top, Vertex(Scene, X, X == 240 ? 340 : 280, X == 240 ? 4 : 1), 150);
  }
}

void AddSwingingChain(TMassSpring& Scene) {
  TPhysicsSettings Physics = NewtonPhysics();
  Physics.SpringConstant = 2000;
  Scene.SetPhysics(Physics);
  int Before = Vertex(Scene, 340, 60, 0);
  for (int I = 1; I <= 5; ++I) {
    const int Next = Vertex(Scene, 340 + 50 * I, 60, 1);
    Spring(Scene, Before, Next, 50);
    Before = Next;
  }
}

void AddFreePair(TMassSpring& Scene) {
  TPhysicsSettings Physics = NewtonPhysics();
  Physics.SpringConstant = 200;
  Physics.Gravity = 0;
  Scene.SetPhysics(Physics);
  // Velocities in pixels per step of 5 ms at 100 px/m: 4 is 8 m/s, 1 is 2 m/s.
  const int Light = Vertex(Scene, 200, 250, 1, 0, -4);
  Spring(Scene, Light, Vertex(Scene, 350, 250, 4, 0, 1), 100);
}

void AddBouncingBalls(TMassSpring& Scene) {
  Scene.SetPhysics(NewtonPhysics());
  Vertex(Scene, 340, 100, 1);
  Vertex(Scene, 100, 300, 1, 2, 0);
}
