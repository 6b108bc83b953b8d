// Paths and velocity arrows over the scene: nothing at all while they are
// off; the path through the positions a traced vertex had, thin, in its
// colour; an arrow along each moving vertex's velocity, as long as the
// legend's scale makes it, and the legend naming that scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/NumberText.h"
#include "scene/MotionOverlay.h"
#include "scene/PathHistory.h"
#include "scene/UnitMassSpring.h"
#include "support/RecordingCanvas.h"

namespace {

constexpr double Dt = 0.005;

// A fixed vertex, a falling one and one moving right at 100 px/s, with an
// overlay of its own.
struct TMovers {
  // Scene is built with the address of Image, so Image has to be declared first. The tests also
  // unpack the members in this order.
  TRecordingImage Image{679, 530};
  TMassSpring Scene{&Image};
  TMotionOverlay Motion{Dt};
  TMovers() {
    Scene.AddParticle(MakeVector(50, 50), MakeVector(0, 0), 0);
    Scene.AddParticle(MakeVector(200, 100), MakeVector(0, 0), 1);
    // Velocities are in pixels per step: 100 px/s times 0.005 s is 0.5 px a step.
    Scene.AddParticle(MakeVector(300, 200), MakeVector(100 * Dt, 0), 2);
    // A fresh scene has vertex 0 selected; this clears the selection.
    Scene.SetSelected(-1);
    Scene.SetOverlay(&Motion);
  }
};

// The recorder is emptied first, so the result holds the calls of exactly one Draw. It is a copy
// and survives the next clearing.
std::vector<TCanvasCall> CallsOf(TRecordingImage& Image, TMassSpring& Scene) {
  Image.Recorder().Calls.clear();
  Scene.Draw();
  return Image.Recorder().Calls;
}

// Two drawings match when they have the same number of calls in the same order, with equal kind,
// coordinates, text, pen colour and width, and brush colour. Other properties of a call are not
// compared.
bool SameCalls(const std::vector<TCanvasCall>& A, const std::vector<TCanvasCall>& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (A[I].Kind != B[I].Kind || A[I].X1 != B[I].X1 || A[I].Y1 != B[I].Y1 || A[I].X2 != B[I].X2 ||
        A[I].Y2 != B[I].Y2 || A[I].Text != B[I].Text || A[I].Pen.Color != B[I].Pen.Color ||
        A[I].Pen.Width != B[I].Pen.Width || A[I].Brush.Color != B[I].Brush.Color)
      return false;
  return true;
}

TEST(MotionOverlay, OffItDrawsNothingAndTheSceneLeavesPenAndBrushAsBefore) {
  TMovers Movers;
  auto& [Image, Scene, Motion] = Movers;
  for (int K = 0; K < 5; ++K) Scene.Step(false, Dt);
  Scene.SetOverlay(nullptr);
  // The reference drawing, made without an overlay. No step may come between it and the later
  // drawings, or moved vertices would make them differ.
  const std::vector<TCanvasCall> Plain = CallsOf(Image, Scene);
  Scene.SetOverlay(&Motion);
  Motion.Record(Scene, {1, 2});
  EXPECT_TRUE(SameCalls(CallsOf(Image, Scene), Plain));
  // On and off again: the same.
  Motion.SetPaths(true);
  Motion.SetVelocities(true);
  Motion.Record(Scene, {1, 2});
  Motion.SetPaths(false);
  Motion.SetVelocities(false);
  EXPECT_TRUE(SameCalls(CallsOf(Image, Scene), Plain));
  // The state after the last Draw: whatever the scene or overlay set while drawing, the canvas
  // must be left with a black pen of width 1 and a black brush.
  EXPECT_EQ(Image.Canvas().Pen.Width, 1);
  EXPECT_EQ(Image.Canvas().Pen.Color, clBlack);
  EXPECT_EQ(Image.Canvas().Brush.Color, clBlack);
}

TEST(MotionOverlay, APathRunsThroughTheTracedVertexsPositionsThinAfterTheScene) {
  TMovers Movers;
  auto& [Image, Scene, Motion] = Movers;
  Motion.SetPaths(true);
  std::vector<TPoint> Went;
  // Recording comes before the step, so the first point is the starting position and the position
  // after the fortieth step isn't in the path.
  for (int K = 0; K < 40; ++K) {
    Motion.Record(Scene, {1});
    const TVector& P = Scene.Particles()[1].Position;
    const TPoint At{int(std::nearbyint(P.X)), int(std::nearbyint(P.Y))};
    // Points are rounded to whole pixels, and one equal to its predecessor is skipped. A vertex
    // that stays on one pixel for several steps therefore adds no segment of zero length.
    if (Went.empty() || At.X != Went.back().X || At.Y != Went.back().Y) Went.push_back(At);
    Scene.Step(false, Dt);
  }
  const std::vector<TCanvasCall> Calls = CallsOf(Image, Scene);
  std::vector<TCanvasCall> Path;
  for (const TCanvasCall& C : Calls)
    if (C.Kind == TCanvasCall::LineTo && C.Pen.Color == TMotionOverlay::PathColor) Path.push_back(C);
  // N distinct successive points are joined by N - 1 segments.
  ASSERT_EQ(Path.size(), Went.size() - 1);
  for (std::size_t I = 0; I < Path.size(); ++I) {
    EXPECT_EQ(Path[I].Pen.Width, 1);
    EXPECT_EQ(Path[I].X1, Went[I].X);
    EXPECT_EQ(Path[I].Y1, Went[I].Y);
    EXPECT_EQ(Path[I].X2, Went[I + 1].X);
    EXPECT_EQ(Path[I].Y2, Went[I + 1].Y);
  }
  // After every disk of the scene.
  std::size_t LastDisk = 0, FirstPath = Calls.size();
  for (std::size_t I = 0; I < Calls.size(); ++I) {
    if (Calls[I].Kind == TCanvasCall::Ellipse) LastDisk = I;
    if (Calls[I].Kind == TCanvasCall::LineTo && Calls[I].Pen.Color == TMotionOverlay::PathColor)
      FirstPath = std::min(FirstPath, I);
  }
  EXPECT_GT(FirstPath, LastDisk);
  // A vertex no longer traced loses its path.
  Motion.Record(Scene, {2});
  // The new list has a single row so far, and one point makes no segment, so vertex 2 shows no
  // path either.
  for (const TCanvasCall& C : CallsOf(Image, Scene))
    EXPECT_FALSE(C.Kind == TCanvasCall::LineTo && C.Pen.Color == TMotionOverlay::PathColor);
}

TEST(PathHistory, KeepsTheLastStepsOfAtMostItsVerticesAndNoMoreMemory) {
  std::vector<TParticles> Particles(5);
  for (std::size_t I = 0; I < Particles.size(); ++I) Particles[I].Position = MakeVector(10.0 * double(I), 0);
  // Room for 4 rows of 3 vertices. Ten rows with Y from 0 to 9 are recorded, so rows 6 to 9
  // remain, and the fourth vertex listed is left out.
  TPathHistory History(4, 3);
  for (int Row = 0; Row < 10; ++Row) {
    for (TParticles& Particle : Particles) Particle.Position.Y = Row;
    History.Record(Particles, {0, 2, 3, 4});
  }
  EXPECT_EQ(History.Vertices(), std::vector<int>({0, 2, 3})) << "the first MaxVertices of the list";
  ASSERT_EQ(History.Rows(), 4);
  for (int Row = 0; Row < 4; ++Row) {
    EXPECT_EQ(History.At(0, Row).Y, 6 + Row) << "the oldest rows are written over";
    // The first argument of At is a place in Vertices(), not a scene index: place 1 is vertex 2,
    // whose X is 20.
    EXPECT_EQ(History.At(1, Row).X, 20);
  }
  EXPECT_LE(History.Bytes(), 4 * 3 * sizeof(TVector));
  // Steps taken back drop the newest rows; more than are kept drop them all.
  History.DropNewest(1);
  ASSERT_EQ(History.Rows(), 3);
  // Rows 6, 7 and 8 are left, with the newest last.
  EXPECT_EQ(History.At(0, 2).Y, 8);
  // The particles still have Y = 9 from the last turn of the loop, so this puts back the row just
  // dropped.
  History.Record(Particles, {0, 2, 3, 4});
  EXPECT_EQ(History.At(0, 3).Y, 9) << "the next row where the dropped one was";
  History.DropNewest(10);
  EXPECT_EQ(History.Rows(), 0);

  // Other vertices start again; the same go on, also with a vertex added.
  const struct {
    const char* What;
    std::vector<int> Indices;
    int Added;  // vertices added before the row
    int Rows;   // rows kept after it
  } Cases[] = {
      {"the same vertices go on", {0, 1}, 0, 3},
      {"another list starts again", {0, 2}, 0, 1},
      {"a vertex added goes on", {0, 1}, 1, 3},
  };
  for (const auto& Case : Cases) {
    // Two rows are recorded for vertices 0 and 1, then a third with the case's list. A history
    // that goes on has 3 rows, one that starts again has 1.
    TPathHistory Other(600, 100);
    // A copy, so that a vertex added in one case doesn't reach the next.
    std::vector<TParticles> Now = Particles;
    Other.Record(Now, {0, 1});
    Other.Record(Now, {0, 1});
    for (int I = 0; I < Case.Added; ++I) Now.push_back(Now[0]);
    Other.Record(Now, Case.Indices);
    EXPECT_EQ(Other.Rows(), Case.Rows) << Case.What;
    EXPECT_EQ(Other.Vertices(), Case.Indices) << Case.What;
    Other.Clear();
    EXPECT_EQ(Other.Rows(), 0);
    EXPECT_EQ(Other.Bytes(), 0u) << "the memory given back";
  }
}

TEST(MotionOverlay, EveryVertexTracedKeepsThePathsOfTheFirstHundredOnly) {
  TRecordingImage Image(679, 530);
  TMassSpring Scene(&Image);
  std::vector<int> All;
  for (int I = 0; I < 1000; ++I) {
    // Rows of 40 vertices, 15 px apart: vertex 41 is in column 1 of row 1, at (25, 25).
    Scene.AddParticle(MakeVector(10 + I % 40 * 15, 10 + I / 40 * 15), MakeVector(1, 0), 1);
    All.push_back(I);
  }
  TMotionOverlay Motion(Dt);
  Motion.SetPaths(true);
  // Fifty steps more than are kept, so the oldest rows have been overwritten by the end.
  for (std::size_t K = 0; K < TMotionOverlay::TrailSteps + 50; ++K) Motion.Record(Scene, All);
  EXPECT_EQ(Motion.History().Vertices().size(), TMotionOverlay::MaxTraced);
  EXPECT_EQ(std::size_t(Motion.History().Rows()), TMotionOverlay::TrailSteps);
  EXPECT_LE(Motion.History().Bytes(), TMotionOverlay::TrailSteps * TMotionOverlay::MaxTraced * sizeof(TVector));
  // The full list still counts as traced although only its first MaxTraced vertices are stored;
  // the limit alone doesn't make the answer false.
  EXPECT_TRUE(Motion.Traces(Scene, All));
  // A vertex out of the scene is left out of the paths, not read.
  Motion.Record(Scene, {5, 4000});
  EXPECT_EQ(Motion.History().Vertices(), std::vector<int>({5}));
  // Here the answer is false even though vertex 5 is stored: unlike the limit, an index outside
  // the scene isn't overlooked.
  EXPECT_FALSE(Motion.Traces(Scene, {5, 4000}));
  EXPECT_FALSE(Motion.Traces(Scene, {6}));
  EXPECT_TRUE(Motion.Traces(Scene, {5}));
}

TEST(MotionOverlay, ArrowsFollowTheVelocityAtTheLegendsScale) {
  TMovers Movers;
  auto& [Image, Scene, Motion] = Movers;
  // The two vertices at rest stay out of the mean. Counted in, they would bring it down to about
  // 33 px/s and the legend to 50.
  Motion.SetVelocities(true);
  // Only vertex 2 moves, at 100 px/s: the legend's speed is 100, an arrow
  // 40 pixels long to the right.
  EXPECT_EQ(Motion.ArrowSpeed(Scene), 100);
  const std::vector<TCanvasCall> Calls = CallsOf(Image, Scene);
  std::vector<TCanvasCall> Arrows, Texts;
  for (const TCanvasCall& C : Calls) {
    if (C.Kind == TCanvasCall::LineTo && C.Pen.Color == TMotionOverlay::ArrowColor) Arrows.push_back(C);
    if (C.Kind == TCanvasCall::TextOut) Texts.push_back(C);
  }
  ASSERT_EQ(Arrows.size(), 3u) << "a shaft and the two strokes of its head";
  EXPECT_EQ(Arrows[0].X1, 300);
  EXPECT_EQ(Arrows[0].Y1, 200);
  // The shaft's length is speed / legend speed * 40 px, here 100 / 100 * 40, added to the vertex's
  // X of 300.
  EXPECT_EQ(Arrows[0].X2, 340);
  EXPECT_EQ(Arrows[0].Y2, 200);
  for (const TCanvasCall& Head : {Arrows[1], Arrows[2]}) {
    EXPECT_EQ(Head.X1, 340);
    EXPECT_LT(Head.X2, 340);
  }
  // The head's two strokes start at the tip and run back, mirrored about the shaft at Y = 200.
  EXPECT_EQ(Arrows[1].Y2 - 200, 200 - Arrows[2].Y2);
  ASSERT_FALSE(Texts.empty());
  // The legend is the last text drawn, after any the scene writes itself.
  EXPECT_EQ(Texts.back().Text, TMotionOverlay::LegendText(100));
  EXPECT_EQ(TMotionOverlay::LegendText(100), "šípka 40 px = 100 px/s");
}

TEST(MotionOverlay, TheLegendsSpeedIsTheFirstOneTwoOrFiveNotBelowTheMeanSpeed) {
  const struct {
    double Speed;  // of the one moving vertex, px/s
    double Legend;
  } Cases[] = {{100, 100}, {101, 200}, {3, 5}, {0.7, 1}, {0.07, 0.1}, {1500, 2000}, {4999, 5000}};
  // With one moving vertex the mean is its own speed. A speed that is already a step is kept, as
  // 100 is, while 101 goes up to 200; below 1 the steps continue, so 0.07 gives 0.1.
  for (const auto& Case : Cases) {
    TRecordingImage Image(679, 530);
    TMassSpring Scene(&Image);
    Scene.AddParticle(MakeVector(100, 100), MakeVector(0, Case.Speed * Dt), 1);
    TMotionOverlay Motion(Dt);
    EXPECT_DOUBLE_EQ(Motion.ArrowSpeed(Scene), Case.Legend) << Case.Speed;
  }
  // Nothing moves: no arrows and no legend.
  TRecordingImage Image(679, 530);
  TMassSpring Scene(&Image);
  Scene.AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  TMotionOverlay Motion(Dt);
  Motion.SetVelocities(true);
  Scene.SetOverlay(&Motion);
  // Zero stands for no scale at all, as there is no moving vertex to take a mean from.
  EXPECT_EQ(Motion.ArrowSpeed(Scene), 0);
  for (const TCanvasCall& C : CallsOf(Image, Scene)) {
    // Checked on every call of the drawing, not just on lines, so no shaft, head or other mark in
    // the arrows' colour may appear.
    EXPECT_NE(C.Pen.Color, TMotionOverlay::ArrowColor);
    EXPECT_EQ(C.Text.find("šípka"), std::string::npos);
  }
}

}  // namespace
