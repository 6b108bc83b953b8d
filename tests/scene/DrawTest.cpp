// Drawing: what is painted, where, in which colours, and the canvas state
// left behind.
#include "SceneFixture.h"

namespace {

// A colour split into its channels, so that a failed comparison shows three readable numbers
// instead of one packed TColor value.
struct TRgb {
  int R, G, B;
  bool operator==(const TRgb& Other) const { return R == Other.R && G == Other.G && B == Other.B; }
};
// GoogleTest finds this operator through the argument's namespace and prints both colours with it
// when an EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& Out, const TRgb& C) {
  return Out << "(" << C.R << "," << C.G << "," << C.B << ")";
}
TRgb Rgb(TColor Color) { return {GetRValue(Color), GetGValue(Color), GetBValue(Color)}; }

}  // namespace

// The drawing of a scene on a recording surface.
using Draw = SceneTest;

TEST_F(Draw, AnEmptyScenePaintsBackgroundAndGroundBandAndLeavesThePenBlack) {
  Canvas().Pen.Color = clBlack;
  Scene.Draw();
  const auto Rectangles = Canvas().Of(TCanvasCall::Rectangle);
  // Counts calls of every kind, so two rectangles leave no room for a line, ellipse or text.
  ASSERT_EQ(Canvas().Calls.size(), 2u);
  EXPECT_EQ(Rectangles[0].Brush.Color, clWhite);
  EXPECT_EQ(std::vector<int>({Rectangles[0].X1, Rectangles[0].Y1, Rectangles[0].X2, Rectangles[0].Y2}),
            std::vector<int>({-1, -1, 680, 531}));
  // The band is painted second and starts at 503, above the background's lower edge at 531, so the
  // order decides what shows in the rows they share.
  EXPECT_EQ(Rectangles[1].Brush.Color, clSilver);
  EXPECT_EQ(std::vector<int>({Rectangles[1].X1, Rectangles[1].Y1, Rectangles[1].X2, Rectangles[1].Y2}),
            std::vector<int>({-1, 503, 779, 600}));
  EXPECT_EQ(Canvas().Pen.Color, clBlack);
  EXPECT_EQ(Canvas().Pen.Width, 1);
  EXPECT_EQ(Canvas().Brush.Color, clBlack);
}

TEST_F(Draw, SpringColourFollowsTheRatioOfLengthToRestLength) {
  const struct {
    double Length;  // with rest length 50
    TRgb Expected;
  } Cases[] = {
      {0, {0, 1, 255}},      {12.5, {0, 128, 255}}, {25, {0, 0, 255}},   {25.01, {0, 255, 0}},
      {37.5, {0, 255, 128}}, {50, {0, 255, 0}},     {75, {128, 255, 0}}, {100, {255, 0, 0}},
      {101, {255, 251, 0}},  {125, {255, 128, 0}},  {150, {255, 0, 0}},  {200, {255, 0, 0}},
  };
  for (const auto& Case : Cases) {
    TRecordingImage Surface(DesignImageWidth, DesignImageHeight);
    TMassSpring Two(&Surface);
    Two.AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
    Two.AddParticle(MakeVector(100 + Case.Length, 100), MakeVector(0, 0), 1);
    // Held by vertex 1, the higher index; held by vertex 0 it would not be drawn and no line would
    // be recorded.
    Two.AddSpring(1, 0, 50);
    Two.Draw();
    const auto Lines = Surface.Recorder().Of(TCanvasCall::LineTo);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Rgb(Lines[0].Pen.Color), Case.Expected) << "length " << Case.Length;
    EXPECT_EQ(Lines[0].Pen.Width, 3);
  }
}

TEST_F(Draw, SpringsAreDrawnFromTheirHigherIndexedEndOnly) {
  Add(100, 100, 1);
  Add(200, 100, 1);
  Add(300, 100, 1);
  Scene.AddSpring(0, 1, 100);  // held only by the lower end: not drawn
  Scene.AddSpring(2, 2, 50);   // onto itself: not drawn
  Scene.AddSpring(2, 1, 50);   // two entries for the same pair: drawn twice,
  Scene.AddSpring(2, 1, 100);  // the later colour on top
  Scene.AddSpring(1, 0, 0);    // rest length 0: drawn red, no failure
  Scene.Draw();
  const auto Lines = Canvas().Of(TCanvasCall::LineTo);
  // Lines come in vertex order, not in the order the springs were added: the entry of vertex 1,
  // added last, is first, then the two of vertex 2 as they were added.
  ASSERT_EQ(Lines.size(), 3u);
  EXPECT_EQ(std::vector<int>({Lines[0].X1, Lines[0].Y1, Lines[0].X2, Lines[0].Y2}),
            std::vector<int>({200, 100, 100, 100}));
  EXPECT_EQ(Lines[0].Pen.Color, clRed);
  // Vertices 1 and 2 are 100 apart: rest length 50 gives ratio 2, red, and rest length 100 gives
  // ratio 1, green.
  EXPECT_EQ(Rgb(Lines[1].Pen.Color), (TRgb{255, 0, 0}));
  EXPECT_EQ(Rgb(Lines[2].Pen.Color), (TRgb{0, 255, 0}));
  EXPECT_EQ(Canvas().Pen.Color, clBlack);
  EXPECT_EQ(Canvas().Pen.Width, 1);
}

TEST_F(Draw, MarkersShowFixedSelectedAndDraggedVertices) {
  Add(100, 100, 1);   // plain
  Add(200, 100, 0);   // fixed
  Add(300, 100, 0);   // fixed and selected
  Add(400, 100, 2);   // dragged
  Add(500, 100, -2);  // negative mass: labelled, black
  Scene.SetSelected(2);
  Scene.SetDragged(3);
  Scene.Draw();
  const auto Ellipses = Canvas().Of(TCanvasCall::Ellipse);
  // One disc for each of the five vertices, and a wider ring below it for the selected and the
  // dragged one. The disc starts 5 left of the centre and the ring 8, so vertex 300 gives 292 and
  // 295. A fixed vertex that is also selected has a black disc, not a lime one.
  ASSERT_EQ(Ellipses.size(), 7u);
  const struct {
    int X1;
    TColor Pen, Brush;
  } Expected[] = {
      {95, clBlack, clBlack}, {195, clLime, clLime},   {292, clBlue, clBlue},   {295, clBlack, clBlack},
      {392, clRed, clRed},    {395, clBlack, clBlack}, {495, clBlack, clBlack},
  };
  for (std::size_t I = 0; I < Ellipses.size(); ++I) {
    EXPECT_EQ(Ellipses[I].X1, Expected[I].X1) << I;
    EXPECT_EQ(Ellipses[I].Pen.Color, Expected[I].Pen) << I;
    EXPECT_EQ(Ellipses[I].Brush.Color, Expected[I].Brush) << I;
  }
  // Fixed vertices carry no label.
  const auto Texts = Canvas().Of(TCanvasCall::TextOut);
  // The labels belong to vertices 0, 3 and 4, so index 2 is the negative mass.
  ASSERT_EQ(Texts.size(), 3u);
  EXPECT_EQ(Texts[0].Text, "1");
  EXPECT_EQ(Texts[2].Text, "-2");
  EXPECT_EQ(Texts[2].Brush.Color, clWhite);
  EXPECT_EQ(Canvas().Pen.Color, clBlack);
  EXPECT_EQ(Canvas().Brush.Color, clBlack);
}

TEST_F(Draw, SelectedAndDraggedTogetherShowTheRedRingOverTheBlueOne) {
  Add(100, 100, 1);
  Scene.SetSelected(0);
  Scene.SetDragged(0);
  Scene.Draw();
  const auto Ellipses = Canvas().Of(TCanvasCall::Ellipse);
  // Later calls cover earlier ones, so the order blue, red, black is what puts the red ring on
  // top.
  ASSERT_EQ(Ellipses.size(), 3u);
  EXPECT_EQ(Ellipses[0].Brush.Color, clBlue);
  EXPECT_EQ(Ellipses[1].Brush.Color, clRed);
  EXPECT_EQ(Ellipses[2].Brush.Color, clBlack);
}

TEST_F(Draw, CoordinatesRoundHalvesToEven) {
  Add(100.5, 50.5, 1);
  Scene.SetSelected(0);
  Scene.Draw();
  const auto Ellipses = Canvas().Of(TCanvasCall::Ellipse);
  ASSERT_EQ(Ellipses.size(), 2u);
  // Each corner is rounded after the radius is applied: 100.5 - 8 = 92.5 gives 92, while 100.5 - 5
  // = 95.5 gives 96 below. Rounding the centre to 100 first would give 95 there.
  EXPECT_EQ(std::vector<int>({Ellipses[0].X1, Ellipses[0].Y1, Ellipses[0].X2, Ellipses[0].Y2}),
            std::vector<int>({92, 42, 108, 58}));
  EXPECT_EQ(std::vector<int>({Ellipses[1].X1, Ellipses[1].Y1, Ellipses[1].X2, Ellipses[1].Y2}),
            std::vector<int>({96, 46, 106, 56}));
  const auto Texts = Canvas().Of(TCanvasCall::TextOut);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].X1, 90);
  EXPECT_EQ(Texts[0].Y1, 30);
}

// The text is cut, not rounded: 6.283 gives 6.2. The sign, the separator and the exponent letter
// count as characters, so -2.5 ends at its separator and 0.00001 shows only 1E-.
TEST_F(Draw, MassLabelsAreTheFirstThreeCharactersOfTheRealTextForm) {
  const struct {
    double Mass;
    char Separator;
    const char* Label;
  } Cases[] = {
      {1, '.', "1"},        {10, '.', "10"},    {1.5, '.', "1.5"},  {6.283, '.', "6.2"},
      {123.75, '.', "123"}, {-2.5, '.', "-2."}, {-2.5, ',', "-2,"}, {0.00001, '.', "1E-"},
      {1.5, ',', "1,5"},    {1.5, '.', "1.5"},
  };
  // One scene for every case, whose vertex changes its mass from case to
  // case: a label kept from the case before (the same mass, the other
  // separator) would show.
  TRecordingImage Surface(DesignImageWidth, DesignImageHeight);
  TMassSpring One(&Surface);
  One.AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  for (const auto& Case : Cases) {
    FormatSettings.DecimalSeparator = Case.Separator;
    One.SetVertexValues(0, MakeVector(100, 100), Case.Mass, MakeVector(0, 0));
    // Drops the calls of the case before, so that the single text expected below comes from this
    // drawing.
    Surface.Recorder().Calls.clear();
    One.Draw();
    const auto Texts = Surface.Recorder().Of(TCanvasCall::TextOut);
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_EQ(Texts[0].Text, Case.Label) << Case.Mass;
  }
  // The separator is shared state outside the scene, so the point is put back after the comma
  // cases.
  FormatSettings.DecimalSeparator = '.';
}

TEST_F(Draw, WithLabelsOffNoTextAndNoLabelPenOrBrushIsSet) {
  Add(100, 100, 1);
  Scene.SetShowWeights(false);
  Scene.Draw();
  EXPECT_TRUE(Canvas().Of(TCanvasCall::TextOut).empty());
  // A label sets a white brush, so a black one at the marker shows that no label setting leaked
  // into it.
  for (const TCanvasCall& Call : Canvas().Of(TCanvasCall::Ellipse)) EXPECT_EQ(Call.Brush.Color, clBlack);
}

TEST_F(Draw, VerticesFarOffTheSurfaceAreDrawnWithSaturatedCoordinates) {
  Add(1e300, -1e300, 1);
  Add(100, 100, 1);
  Join(0, 1, 50);
  Scene.Draw();
  const auto Lines = Canvas().Of(TCanvasCall::LineTo);
  ASSERT_EQ(Lines.size(), 1u);
  // The line runs from vertex 1 to vertex 0, so its end holds the far coordinates, clamped to the
  // limits of int. Converting 1e300 to int directly would be undefined behaviour.
  EXPECT_EQ(Lines[0].X2, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(Lines[0].Y2, -2147483647 - 1);
}
