// Drawing: white background, silver ground band, springs coloured by
// stretch, vertex markers with selection and drag rings, mass labels.
//
// Coordinates and colour components are worked out in the extended format
// and rounded once to the nearest integer, halves to even.
#include <cmath>

#include "platform/NumberText.h"
#include "scene/ExtendedMath.h"
#include "scene/UnitMassSpring.h"

namespace {

// Colour of a spring from the ratio of its length to its rest length: blue
// when squeezed, green at rest length, red from three times the rest length.
TColor SpringColor(double Ratio) {
  const Extended R = Ratio;
  if (Ratio <= 0.5) return RGB(0, RoundToByte((R - 0.5L) * 2 * 255), 255);
  if (Ratio < 1) return RGB(0, 255, RoundToByte((1 - R * 2) * 255));
  if (Ratio < 2) return RGB(RoundToByte((R - 1) * 255), 255, 0);
  if (Ratio < 3) return RGB(255, RoundToByte((2 - R) * 255), 0);
  return clRed;  // also a rest length of 0, whose ratio has no finite value
}

}  // namespace

void TMassSpring::Draw() {
  if (!FImage->Paints()) return;
  TCanvas& Canvas = FImage->Canvas();
  Canvas.Brush.Color = clWhite;
  Canvas.Rectangle(-1, -1, FImage->ClientWidth() + 1, FImage->ClientHeight() + 1);
  Canvas.Brush.Color = clSilver;
  Canvas.Rectangle(-1, FFloorY + 3, FRightX + 100, FFloorY + 100);
  Canvas.Brush.Color = clBlack;
  const int Count = int(FParticles.size());
  if (FShowWeights) FLabels.resize(FParticles.size());
  for (int I = 0; I < Count; ++I) DrawSprings(I);
  for (int I = 0; I < Count; ++I) DrawParticle(I);
}

void TMassSpring::DrawSprings(int Index) {
  TCanvas& Canvas = FImage->Canvas();
  Canvas.Pen.Width = 3;
  const TParticles& Particle = FParticles[Index];
  const int X = RoundToInt(Particle.Position.X), Y = RoundToInt(Particle.Position.Y);
  for (const TSpring& Spring : Particle.Springs) {
    // Each spring is drawn once, from its higher-indexed end.
    if (Spring.Target >= Index || Spring.Target < 0) continue;
    const TVector& Other = FParticles[Spring.Target].Position;
    const Extended D = Distance(Particle.Position.X, Particle.Position.Y, Other.X, Other.Y);
    // A rest length of 0 has no finite ratio; it is drawn as fully stretched.
    const double Ratio = Spring.RestLength == 0 ? INFINITY : double(D / Extended(Spring.RestLength));
    Canvas.Pen.Color = SpringColor(Ratio);
    Canvas.MoveTo(X, Y);
    Canvas.LineTo(RoundToInt(Other.X), RoundToInt(Other.Y));
  }
  Canvas.Pen.Width = 1;
  Canvas.Pen.Color = clBlack;
}

void TMassSpring::DrawParticle(int Index) {
  TCanvas& Canvas = FImage->Canvas();
  const TParticles& Particle = FParticles[Index];
  const Extended X = Particle.Position.X, Y = Particle.Position.Y;
  const bool Fixed = Particle.Mass == 0;

  if (FShowWeights && !Fixed) {
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = clWhite;
    Canvas.TextOut(RoundToInt(X - 10), RoundToInt(Y - 20), MassLabel(Index));
  }
  Canvas.Brush.Color = clBlack;
  if (Fixed) Canvas.Pen.Color = Canvas.Brush.Color = clLime;

  const auto Ring = [&](TColor Color) {
    Canvas.Pen.Color = Canvas.Brush.Color = Color;
    Canvas.Ellipse(RoundToInt(X - 5 - 3), RoundToInt(Y - 5 - 3), RoundToInt(X + 5 + 3),
                   RoundToInt(Y + 5 + 3));
    Canvas.Pen.Color = Canvas.Brush.Color = clBlack;
  };
  if (Index == FSelected) Ring(clBlue);
  if (Index == FDragged) Ring(clRed);
  Canvas.Ellipse(RoundToInt(X - 5), RoundToInt(Y - 5), RoundToInt(X + 5), RoundToInt(Y + 5));

  if (Fixed) Canvas.Pen.Color = Canvas.Brush.Color = clBlack;
}

// The first three characters of the mass's real text form.
const std::string& TMassSpring::MassLabel(int Index) {
  TLabel& Label = FLabels[Index];
  const double Mass = FParticles[Index].Mass;
  if (!(Label.Mass == Mass) || Label.Separator != FormatSettings.DecimalSeparator) {
    Label.Mass = Mass;
    Label.Separator = FormatSettings.DecimalSeparator;
    Label.Text = FloatToStr(Mass).substr(0, 3);
  }
  return Label.Text;
}
