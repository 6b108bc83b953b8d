#include "scene/MotionOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NumberText.h"
#include "scene/ExtendedMath.h"
#include "scene/SceneMeasures.h"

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
  if (FPaths) {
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
  if (FVelocities) {
    const double Speed = ArrowSpeed(Scene);
    if (Speed > 0) {
      // Pixels of arrow a pixel a step of velocity.
      const double Length = ArrowUnit / (Speed * FDt);
      Canvas.Pen.Width = 2;
      Canvas.Pen.Color = ArrowColor;
      for (const TParticles& Particle : Scene.Particles()) {
        if (Particle.Mass == 0) continue;
        const double VX = Particle.Velocity.X, VY = Particle.Velocity.Y;
        if (!(std::hypot(VX, VY) > Still)) continue;
        const double X = Particle.Position.X, Y = Particle.Position.Y;
        const double TipX = X + VX * Length, TipY = Y + VY * Length;
        if (!Near(X, Y) || !Near(TipX, TipY)) continue;
        const TPoint From = Rounded(X, Y), Tip = Rounded(TipX, TipY);
        if (From.X == Tip.X && From.Y == Tip.Y) continue;
        Canvas.MoveTo(From.X, From.Y);
        Canvas.LineTo(Tip.X, Tip.Y);
        // The head: two strokes back from the tip, 25 degrees off the shaft.
        const double Shaft = std::hypot(TipX - X, TipY - Y);
        const double Head = std::min(8.0, 0.4 * Shaft);
        const double UX = (X - TipX) / Shaft, UY = (Y - TipY) / Shaft;
        const double C = std::cos(0.4363), S = std::sin(0.4363);
        for (const double Side : {1.0, -1.0}) {
          const double HX = UX * C - Side * UY * S, HY = Side * UX * S + UY * C;
          const TPoint End = Rounded(TipX + HX * Head, TipY + HY * Head);
          Canvas.MoveTo(Tip.X, Tip.Y);
          Canvas.LineTo(End.X, End.Y);
        }
      }
      Canvas.Pen.Color = clBlack;
      Canvas.Brush.Color = clWhite;
      Canvas.TextOut(4, 4, LegendText(Speed));
    }
  }
  // As the scene's drawing leaves them.
  Canvas.Pen.Width = 1;
  Canvas.Pen.Color = Canvas.Brush.Color = clBlack;
}
