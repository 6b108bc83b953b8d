// Drawing: white background, silver ground band, springs coloured by
// stretch, vertex markers with selection and drag rings, mass labels.
//
// Coordinates and colour components are worked out in the extended format
// and rounded once to the nearest integer, halves to even.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/CacheLines.h"
#include "platform/core/NumberText.h"
#include "scene/ExtendedMath.h"
#include "scene/MotionOverlay.h"
#include "scene/SceneMeasures.h"
#include "scene/UnitMassSpring.h"
#include "scene/VertexRanges.h"

namespace {

// The vertex's springs are asked about together when their other ends lie
// this near (in each direction): a box much larger is seldom all covered.
constexpr long long MaxHiddenReach = 16;

}  // namespace

void TMassSpring::Draw() {
  if (!FImage->Paints()) return;
  const int Count = int(FParticles.size());

  // The arithmetic is shared out like the step's (each thread takes the
  // vertices it has just moved). A canvas that lists in parts takes the
  // calls of each range from the thread that worked it out, into a part of
  // its own: the springs of every range, in order, then the vertices of
  // every range. Otherwise the calls follow on this thread, which reads what
  // the other threads worked out and then flushes its cache lines
  // (ReleaseCacheLines), so that they write it again next time without
  // waiting for this thread's cache.
  if (FShowWeights) FLabels.resize(FParticles.size());
  FVertexLooks.resize(FParticles.size());
  TWorkerPool& Pool = WorkerPool();
  const int Parts = Pool.PartsFor(Count, FVerticesPerPart);
  if (FSpringLooks.size() < std::size_t(Parts)) FSpringLooks.resize(std::size_t(Parts));
  const char Separator = FormatSettings.DecimalSeparator;

  TCanvas& Canvas = FImage->Canvas();
  Canvas.Brush.Color = clWhite;
  Canvas.Rectangle(-1, -1, FImage->ClientWidth() + 1, FImage->ClientHeight() + 1);
  Canvas.Brush.Color = clSilver;
  Canvas.Rectangle(-1, FFloorY + 3, FRightX + 100, FFloorY + 100);
  Canvas.Brush.Color = clBlack;

  // A large scene is listed in parts even on one thread, for what they let
  // the canvas leave out.
  const bool InParts = (Parts > 1 || Count >= FVerticesPerPart) && Canvas.BeginParts(2 * Parts);
  if (InParts) {
    // The vertices first, into the later parts, which are then sealed: a
    // spring all of whose pixels lie under vertex markers and labels is left
    // out, its colour not even worked out. In a crowded scene most are.
    ForVertexRanges(Pool, Count, Parts, [&](int Begin, int End, int Part) {
      for (int Index = Begin; Index < End; ++Index) LookVertex(Index, Separator);
      ListParticles(Canvas.Part(Parts + Part), Begin, End);
    });
    Canvas.SealParts(Parts);
    ForBalancedRanges(Pool, Count, Parts, FSpringBalance,
                      [&](int Begin, int End, int Part) { ListVisibleSprings(Canvas.Part(Part), Begin, End); });
    Canvas.EndParts();
    // As the calls leave the pen and brush on one thread.
    Canvas.Pen.Width = 1;
    Canvas.Pen.Color = Canvas.Brush.Color = clBlack;
    if (FOverlay != nullptr) FOverlay->Draw(*this, Canvas);
    return;
  }

  ForVertexRanges(Pool, Count, Parts, [&](int Begin, int End, int Part) {
    LookRange(Begin, End, Separator, FSpringLooks[std::size_t(Part)]);
  });

  // Each spring is drawn once, from its higher-indexed end, in the order of
  // the vertices.
  if (Count > 0) {
    for (int Part = 0; Part < Parts; ++Part) ListSprings(Canvas, FSpringLooks[std::size_t(Part)]);
    Canvas.Pen.Width = 1;
    Canvas.Pen.Color = clBlack;
  }
  ListParticles(Canvas, 0, Count);
  for (int Part = 1; Part < Parts; ++Part) {
    const std::vector<TSpringLook>& Springs = FSpringLooks[std::size_t(Part)];
    ReleaseCacheLines(Springs.data(), Springs.size() * sizeof(TSpringLook));
    const auto Range = PartRange(Count, Part, Parts);
    ReleaseCacheLines(FVertexLooks.data() + Range.first,
                      std::size_t(Range.second - Range.first) * sizeof(TVertexLook));
  }
  if (FOverlay != nullptr) FOverlay->Draw(*this, Canvas);
}

void TMassSpring::ListSprings(TCanvas& Canvas, const std::vector<TSpringLook>& Springs) {
  Canvas.Pen.Width = 3;
  for (const TSpringLook& Spring : Springs) {
    Canvas.Pen.Color = Spring.Color;
    Canvas.MoveTo(Spring.X0, Spring.Y0);
    Canvas.LineTo(Spring.X1, Spring.Y1);
  }
}

void TMassSpring::ListParticles(TCanvas& Canvas, int Begin, int End) const {
  Canvas.Pen.Width = 1;
  Canvas.Pen.Color = Canvas.Brush.Color = clBlack;
  for (int I = Begin; I < End; ++I) DrawParticle(Canvas, I);
}

// Inline in both walks: it runs once a vertex on every repaint.
[[gnu::always_inline]] inline void TMassSpring::LookVertex(int Index, char Separator) {
  const TParticles& Particle = FParticles[std::size_t(Index)];
  const Extended X = Particle.Position.X, Y = Particle.Position.Y;
  TVertexLook& Look = FVertexLooks[std::size_t(Index)];
  TNearestInteger NearX, NearY;
  const bool Near = NearX.Of(Particle.Position.X) && NearY.Of(Particle.Position.Y);
  if (Near) {
    // One rounding a coordinate (the usual case: on or near the area).
    Look.X = NearX.Plus(0);
    Look.Y = NearY.Plus(0);
    Look.L = NearX.Plus(-5);
    Look.T = NearY.Plus(-5);
    Look.R = NearX.Plus(5);
    Look.B = NearY.Plus(5);
  } else {
    Look.X = RoundToInt(X);
    Look.Y = RoundToInt(Y);
    Look.L = RoundToInt(X - 5);
    Look.T = RoundToInt(Y - 5);
    Look.R = RoundToInt(X + 5);
    Look.B = RoundToInt(Y + 5);
  }
  Look.Fixed = Particle.Mass == 0;
  if (FShowWeights && !Look.Fixed) {
    Look.LabelX = Near ? NearX.Plus(-10) : RoundToInt(X - 10);
    Look.LabelY = Near ? NearY.Plus(-20) : RoundToInt(Y - 20);
    // The label text: the first three characters of the mass's real text
    // form, cached and made again only when the mass or the separator has
    // changed (the text form is the costliest part of a repaint).
    TLabel& Label = FLabels[std::size_t(Index)];
    if (!(Label.Mass == Particle.Mass) || Label.Separator != Separator) {
      Label.Mass = Particle.Mass;
      Label.Separator = Separator;
      Label.Text = FloatToStr(Particle.Mass, Separator).substr(0, 3);
    }
  }
}

void TMassSpring::LookRange(int Begin, int End, char Separator, std::vector<TSpringLook>& Springs) {
  Springs.clear();
  for (int Index = Begin; Index < End; ++Index) {
    LookVertex(Index, Separator);
    const TParticles& Particle = FParticles[std::size_t(Index)];
    const TVertexLook& Look = FVertexLooks[std::size_t(Index)];
    for (const TSpring& Spring : Particle.Springs) {
      if (Spring.Target >= Index || Spring.Target < 0) continue;
      const TVector& Other = FParticles[std::size_t(Spring.Target)].Position;
      const double Ratio = SpringRatio(Particle.Position, Other, Spring.RestLength);
      // The other end's look is this range's own when it lies in it (worked
      // out above); one of another range is rounded again here, as another
      // thread may be working it out at the same time.
      if (Spring.Target >= Begin) {
        const TVertexLook& OtherLook = FVertexLooks[std::size_t(Spring.Target)];
        Springs.push_back({Look.X, Look.Y, OtherLook.X, OtherLook.Y, SpringColor(Ratio)});
      } else {
        Springs.push_back({Look.X, Look.Y, RoundToInt(Other.X), RoundToInt(Other.Y), SpringColor(Ratio)});
      }
    }
  }
}

void TMassSpring::ListVisibleSprings(TCanvas& Canvas, int Begin, int End) const {
  Canvas.Pen.Width = 3;
  for (int Index = Begin; Index < End; ++Index) {
    const TParticles& Particle = FParticles[std::size_t(Index)];
    const TVertexLook& Look = FVertexLooks[std::size_t(Index)];
    // One question for all the vertex's springs first: the line across the
    // box that holds their other ends hides them all when it is hidden.
    long long Reach = -1;
    for (const TSpring& Spring : Particle.Springs) {
      if (Spring.Target >= Index || Spring.Target < 0) continue;
      const TVertexLook& Other = FVertexLooks[std::size_t(Spring.Target)];
      Reach = std::max({Reach, std::llabs((long long)Other.X - Look.X), std::llabs((long long)Other.Y - Look.Y)});
    }
    if (Reach < 0) continue;
    if (Reach <= MaxHiddenReach &&
        Canvas.LineHidden(Look.X - int(Reach), Look.Y - int(Reach), Look.X + int(Reach), Look.Y + int(Reach)))
      continue;
    for (const TSpring& Spring : Particle.Springs) {
      if (Spring.Target >= Index || Spring.Target < 0) continue;
      const TVertexLook& Other = FVertexLooks[std::size_t(Spring.Target)];
      if (Canvas.LineHidden(Look.X, Look.Y, Other.X, Other.Y)) continue;
      Canvas.Pen.Color = SpringColor(
          SpringRatio(Particle.Position, FParticles[std::size_t(Spring.Target)].Position, Spring.RestLength));
      Canvas.MoveTo(Look.X, Look.Y);
      Canvas.LineTo(Other.X, Other.Y);
    }
  }
}

void TMassSpring::DrawParticle(TCanvas& Canvas, int Index) const {
  const TVertexLook& Look = FVertexLooks[std::size_t(Index)];
  const bool Fixed = Look.Fixed;

  if (FShowWeights && !Fixed) {
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = clWhite;
    Canvas.TextOut(Look.LabelX, Look.LabelY, FLabels[std::size_t(Index)].Text);
  }
  Canvas.Brush.Color = clBlack;
  if (Fixed) Canvas.Pen.Color = Canvas.Brush.Color = clLime;

  const auto Ring = [&](TColor Color) {
    const TVector& Position = FParticles[std::size_t(Index)].Position;
    const Extended X = Position.X, Y = Position.Y;
    Canvas.Pen.Color = Canvas.Brush.Color = Color;
    Canvas.Ellipse(RoundToInt(X - 5 - 3), RoundToInt(Y - 5 - 3), RoundToInt(X + 5 + 3),
                   RoundToInt(Y + 5 + 3));
    Canvas.Pen.Color = Canvas.Brush.Color = clBlack;
  };
  if (!FMarked.empty() && IsMarked(Index)) {
    // The disk keeps its colour (green for a fixed vertex) inside the ring.
    const TColor Disk = Canvas.Brush.Color;
    Ring(MarkColor);
    Canvas.Pen.Color = Canvas.Brush.Color = Disk;
  }
  if (Index == FSelected) Ring(clBlue);
  if (Index == FDragged) Ring(clRed);
  Canvas.Ellipse(Look.L, Look.T, Look.R, Look.B);

  if (Fixed) Canvas.Pen.Color = Canvas.Brush.Color = clBlack;
}
