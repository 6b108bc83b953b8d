#include "scene/MotionOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NumberText.h"
#include "platform/core/WorkerPool.h"
#include "scene/ExtendedMath.h"
#include "scene/SceneMeasures.h"
#include "scene/VertexRanges.h"

namespace {

// A vertex slower than this (pixels a step) draws no arrow.
constexpr double Still = 1e-9;

// The point rounded as the scene rounds its positions.
TPoint Rounded(double X, double Y) { return {RoundToInt(Extended(X)), RoundToInt(Extended(Y))}; }

bool Near(double X, double Y) { return std::fabs(X) < 1e7 && std::fabs(Y) < 1e7; }

}  // namespace

void TMotionOverlay::SetPaths(bool On) {
  FPaths = On;
  FHistory.Clear();
}

const std::vector<int>& TMotionOverlay::InScene(const TMassSpring& Scene, const std::vector<int>& Traced) {
  const std::size_t Count = Scene.Particles().size();
  const auto Outside = [Count](int Index) { return Index < 0 || std::size_t(Index) >= Count; };
  if (std::none_of(Traced.begin(), Traced.end(), Outside)) return Traced;
  FInScene.clear();
  for (const int Index : Traced)
    if (!Outside(Index)) FInScene.push_back(Index);
  return FInScene;
}

void TMotionOverlay::Record(const TMassSpring& Scene, const std::vector<int>& Traced) {
  if (!FPaths) return;
  FHistory.Record(Scene.Particles(), InScene(Scene, Traced));
}

bool TMotionOverlay::Traces(const TMassSpring& Scene, const std::vector<int>& Traced) const {
  if (FHistory.Rows() == 0) return true;
  const std::size_t Count = Scene.Particles().size();
  for (const int Index : Traced)
    if (Index < 0 || std::size_t(Index) >= Count) return false;
  return FHistory.Follows(Traced);
}

double TMotionOverlay::ArrowSpeed(const TMassSpring& Scene) const {
  long double Sum = 0;
  long long Moving = 0;
  for (const TParticles& Particle : Scene.Particles()) {
    if (Particle.Mass == 0) continue;
    const double V = Speed(Particle, FDt);
    if (!(V * FDt > Still) || !std::isfinite(V)) continue;
    Sum += V;
    ++Moving;
  }
  if (Moving == 0) return 0;
  const double Mean = double(Sum / Moving);
  // 1, 2, 5 times a power of ten, the first not below the mean.
  double Decade = std::pow(10.0, std::floor(std::log10(Mean)));
  for (;; Decade *= 10)
    for (const double Step : {1.0, 2.0, 5.0})
      if (Step * Decade >= Mean) return Step * Decade;
}

std::string TMotionOverlay::LegendText(double Speed) {
  return "šípka " + std::to_string(ArrowUnit) + " px = " + FloatToStr(Speed) + " px/s";
}

void TMotionOverlay::Draw(const TMassSpring& Scene, TCanvas& Canvas) const {
  // The arrows first: the canvas lists them with the scene's picture, so
  // that the whole list is painted once, before the paths' 1-pixel lines
  // (which Qt draws); the legend last, over both.
  const double Speed = FVelocities ? DrawArrows(Scene, Canvas) : 0;
  if (FPaths) DrawPaths(Canvas);
  if (Speed > 0) {
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = clWhite;
    Canvas.TextOut(4, 4, LegendText(Speed));
  }
  // As the scene's drawing leaves them.
  Canvas.Pen.Width = 1;
  Canvas.Pen.Color = Canvas.Brush.Color = clBlack;
}

void TMotionOverlay::DrawPaths(TCanvas& Canvas) const {
  Canvas.Pen.Width = 1;
  Canvas.Pen.Color = PathColor;
  for (int Path = 0; Path < int(FHistory.Vertices().size()); ++Path) {
    bool Started = false;
    TPoint Last{};
    for (int Row = 0; Row < FHistory.Rows(); ++Row) {
      const TVector& P = FHistory.At(Path, Row);
      if (!Near(P.X, P.Y)) {
        Started = false;
        continue;
      }
      const TPoint At = Rounded(P.X, P.Y);
      if (!Started) {
        Canvas.MoveTo(At.X, At.Y);
        Started = true;
      } else if (At.X != Last.X || At.Y != Last.Y) {
        Canvas.LineTo(At.X, At.Y);
      }
      Last = At;
    }
  }
}

double TMotionOverlay::DrawArrows(const TMassSpring& Scene, TCanvas& Canvas) const {
  const double Speed = ArrowSpeed(Scene);
  if (!(Speed > 0)) return 0;
  // Pixels of arrow a pixel a step of velocity.
  const double Length = ArrowUnit / (Speed * FDt);
  const std::vector<TParticles>& Particles = Scene.Particles();
  const auto Arrows = [&](TCanvas& On, int Begin, int End) {
    for (int Index = Begin; Index < End; ++Index) {
      const TParticles& Particle = Particles[std::size_t(Index)];
      if (Particle.Mass == 0) continue;
      const double VX = Particle.Velocity.X, VY = Particle.Velocity.Y;
      if (!(std::hypot(VX, VY) > Still)) continue;
      const double X = Particle.Position.X, Y = Particle.Position.Y;
      const double TipX = X + VX * Length, TipY = Y + VY * Length;
      if (!Near(X, Y) || !Near(TipX, TipY)) continue;
      const TPoint From = Rounded(X, Y), Tip = Rounded(TipX, TipY);
      if (From.X == Tip.X && From.Y == Tip.Y) continue;
      On.MoveTo(From.X, From.Y);
      On.LineTo(Tip.X, Tip.Y);
      // The head: two strokes back from the tip, 25 degrees off the shaft.
      const double Shaft = std::hypot(TipX - X, TipY - Y);
      const double Head = std::min(8.0, 0.4 * Shaft);
      const double UX = (X - TipX) / Shaft, UY = (Y - TipY) / Shaft;
      const double C = std::cos(0.4363), S = std::sin(0.4363);
      for (const double Side : {1.0, -1.0}) {
        const double HX = UX * C - Side * UY * S, HY = Side * UX * S + UY * C;
        const TPoint Stroke = Rounded(TipX + HX * Head, TipY + HY * Head);
        On.MoveTo(Tip.X, Tip.Y);
        On.LineTo(Stroke.X, Stroke.Y);
      }
    }
  };
  // 2 pixels wide, which the canvas rasterises itself; a large scene's
  // arrows are listed in parts on the scene's pool, as its springs are,
  // and painted part after part, as one thread would list them.
  Canvas.Pen.Width = 2;
  Canvas.Pen.Color = ArrowColor;
  const int Count = int(Particles.size());
  TWorkerPool& Pool = Scene.WorkerPool();
  const int Parts = Pool.PartsFor(Count, TMassSpring::DefaultVerticesPerPart);
  if (Parts > 1 && Canvas.BeginParts(Parts)) {
    ForVertexRanges(Pool, Count, Parts, [&](int Begin, int End, int Part) {
      TCanvas& On = Canvas.Part(Part);
      On.Pen.Width = 2;
      On.Pen.Color = ArrowColor;
      Arrows(On, Begin, End);
    });
    Canvas.EndParts();
  } else {
    Arrows(Canvas, 0, Count);
  }
  return Speed;
}
