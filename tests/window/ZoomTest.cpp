// The zoom and full screen of "Zobraziť", and the drawing at the screen's
// own pixels: the world (the bounds the step uses) keeps its size, the
// drawing area grows by the zoom's steps, the mouse works in the world's
// units at every zoom, full screen shows the largest zoom that fits with the
// controls beside it. On a screen of device pixel ratio 2 the picture has
// twice the pixels a unit and is shown pixel for pixel.
//
// These need a screen larger than the window: ctest runs them again on
// screens of 1366 x 768, 1920 x 1080 and 2560 x 1600 at a scale of 2
// (tests/window/screens); on a smaller one they are skipped.
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "WindowTestSupport.h"
#include "platform/qt/BitmapImage.h"
#include "scene/DrawingArea.h"
#include "scene/MotionOverlay.h"
#include "window/help/HelpWindow.h"
#include "window/inspector/InspectorWindow.h"
#include "window/plot/PlotWindow.h"

namespace {

class ZoomTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    const QRect Room = Form().screen()->availableGeometry();
    if (Room.width() < Form().frameGeometry().width() || Room.height() < Form().frameGeometry().height())
      GTEST_SKIP() << "the screen is smaller than the window";
  }
  TImageControl& Image() { return *Form().Image1; }
  QSize World() { return QSize(Image().Width(), Image().Height()); }
  static QSize Times(QSize Size, double Factor) {
    return QSize(int(std::nearbyint(Size.width() * Factor)), int(std::nearbyint(Size.height() * Factor)));
  }
  // The drawing area's pixels on the screen.
  QSize ScreenPixels() { return (QSizeF(Image().size()) * Image().devicePixelRatioF()).toSize(); }
  // A press at the world's unit (X, Y) as the zoom shows it.
  void ClickUnit(int X, int Y) {
    const double Z = Image().Zoom();
    const QPoint Origin = Image().PictureOrigin();
    Click(Origin.x() + int(std::floor((X + 0.5) * Z)), Origin.y() + int(std::floor((Y + 0.5) * Z)));
  }
};

TEST_F(ZoomTest, EachStepGrowsTheDrawingAreaAndKeepsTheWorldAndTheMouseInItsUnits) {
  const QSize Start = World();
  const int Floor = Scene().FloorY();
  const QRect Room = Form().screen()->availableGeometry();
  int Taken = 0;
  for (const int Percent : {125, 150, 200, 300, 400}) {
    SCOPED_TRACE(Percent);
    const double Before = Image().Zoom();
    Key(Qt::Key_Equal, Qt::ControlModifier);
    WaitFor([&] { return !Image().WorldHeld(); }, 1500);
    if (Image().Zoom() == Before) {
      // Not taken only because the window with its frame would not fit on
      // the screen; the world and the drawing area stay as they were.
      const QSize Frame = Form().frameGeometry().size() - Form().geometry().size();
      const QSize Wanted =
          TWindowZoom::WindowSizeFor(Start, Percent / 100.0, Form().size(), Image().size()) + Frame;
      EXPECT_TRUE(Wanted.width() > Room.width() || Wanted.height() > Room.height())
          << Wanted.width() << " x " << Wanted.height();
      EXPECT_EQ(World(), Start);
      EXPECT_EQ(Image().size(), Times(Start, Before));
      break;
    }
    ++Taken;
    EXPECT_DOUBLE_EQ(Image().Zoom(), Percent / 100.0);
    EXPECT_EQ(World(), Start);
    EXPECT_EQ(Scene().FloorY(), Floor);
    EXPECT_EQ(Image().size(), Times(Start, Image().Zoom()));
    EXPECT_EQ(Image().Picture().Bitmap().size(), ScreenPixels());
    EXPECT_TRUE(Room.contains(Form().frameGeometry())) << "the window stays on the screen";
    // A press adds a vertex at the world's unit under the mouse.
    const int X = 100 + 17 * Taken, Y = 200 + 9 * Taken;
    ClickUnit(X, Y);
    ASSERT_FALSE(Scene().Particles().empty());
    EXPECT_EQ(Scene().Particles().back().Position.X, X);
    EXPECT_EQ(Scene().Particles().back().Position.Y, Y);
  }
  EXPECT_GE(Taken, 1) << "a screen of this test has room for 125 %";
  Key(Qt::Key_0, Qt::ControlModifier);
  WaitFor([&] { return !Image().WorldHeld(); }, 1500);
  EXPECT_EQ(Image().Zoom(), 1);
  EXPECT_EQ(World(), Start);
  EXPECT_EQ(Image().size(), Start);
  ClickUnit(300, 250);
  EXPECT_EQ(Scene().Particles().back().Position.X, 300);
  EXPECT_EQ(Scene().Particles().back().Position.Y, 250);
}

TEST_F(ZoomTest, FullScreenShowsTheWorldAtTheLargestZoomThatFitsAndEscapeLeavesIt) {
  const QSize Start = World();
  const QRect Normal = Form().geometry();
  Key(Qt::Key_F11);
  ASSERT_TRUE(WaitFor([&] { return Form().isFullScreen(); }));
  WaitFor([&] { return Form().geometry() == Form().screen()->geometry(); }, 1000);
  EXPECT_EQ(World(), Start);
  // The largest zoom that fits: the picture fills the drawing area in one
  // direction.
  const QSize Shown = Times(Start, Image().Zoom());
  EXPECT_GT(Image().Zoom(), 1);
  EXPECT_LE(Shown.width(), Image().width());
  EXPECT_LE(Shown.height(), Image().height());
  EXPECT_TRUE(Shown.width() >= Image().width() - 1 || Shown.height() >= Image().height() - 1);
  // The controls stay beside it, on the screen.
  const QRect Button(Form().Button1->mapTo(&Form(), QPoint(0, 0)), Form().Button1->size());
  EXPECT_TRUE(Form().rect().contains(Button));
  EXPECT_TRUE(Form().Button1->isVisible());
  // Beside the picture: no scene there, a press does nothing.
  const QPoint Origin = Image().PictureOrigin();
  if (Origin.x() > 2) Click(Origin.x() / 2, 50);
  if (Origin.y() > 2) Click(50, Origin.y() / 2);
  EXPECT_TRUE(Scene().Particles().empty());
  ClickUnit(200, 100);
  ASSERT_FALSE(Scene().Particles().empty());
  EXPECT_EQ(Scene().Particles().back().Position.X, 200);
  EXPECT_EQ(Scene().Particles().back().Position.Y, 100);

  Key(Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !Form().isFullScreen(); }));
  WaitFor([&] { return !Image().WorldHeld(); }, 1500);
  EXPECT_EQ(Image().Zoom(), 1);
  EXPECT_EQ(World(), Start);
  EXPECT_EQ(Form().geometry().size(), Normal.size());
  EXPECT_EQ(Scene().Particles().size(), 1u) << "Escape left full screen and touched nothing else";
}

TEST_F(ZoomTest, ThePictureHasTheScreensPixelsAndIsShownPixelForPixel) {
  const double Ratio = Image().devicePixelRatioF();
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 2);
  Scene().AddParticle(MakeVector(160, 100), MakeVector(0, 0), 2);
  Scene().AddSpring(1, 0, 60);
  Form().Document().Draw();
  const QImage& Bitmap = Image().Picture().Bitmap();
  EXPECT_EQ(Bitmap.size(), ScreenPixels());
  // The disk of the first vertex round(10 r) pixels across at 100 r.
  const int Left = int(std::nearbyint(95 * Ratio)), Size = int(std::nearbyint(10 * Ratio));
  const int Row = int(std::nearbyint(95 * Ratio)) + Size / 2;
  EXPECT_EQ(Bitmap.pixel(Left, Row) & 0xFFFFFFu, 0u);
  EXPECT_EQ(Bitmap.pixel(Left + Size - 1, Row) & 0xFFFFFFu, 0u);
  EXPECT_EQ(Bitmap.pixel(Left - 1, Row) & 0xFFFFFFu, 0xFFFFFFu);
  // What the screen shows is the bitmap, pixel for pixel.
  const QImage Shown = Image().grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Shown.size(), Bitmap.size());
  EXPECT_TRUE(Shown == Bitmap.convertToFormat(QImage::Format_RGB32).copy()) << "the shown picture is not the bitmap";
  // A recording keeps the world's own pixels: the picture at one pixel a
  // unit, as a scene of the same text draws it.
  const QImage Unit = Image().UnitPicture().copy();
  TBitmapImage Reference(World().width(), World().height());
  TMassSpring Same(&Reference);
  Same.LoadFromText(Scene().SaveToText(), true);
  Same.SetSelected(-1);
  Same.Draw();
  EXPECT_TRUE(Unit == Reference.Bitmap());
  // And the shown picture is still the screen's.
  EXPECT_EQ(Image().Picture().Bitmap().size(), ScreenPixels());
}

// While the scene moves, each picture is shown only where it changed: what
// the screen holds (the window's backing store) must still be the latest
// picture, pixel for pixel, at any pixel ratio and zoom.
TEST_F(ZoomTest, TheScreenHoldsTheLatestPictureWhereverThePicturesChanged) {
  // The offscreen screen's grab of a scaled window is not at its pixels.
  if (Image().devicePixelRatioF() != 1) GTEST_SKIP() << "the screen's grab is not at the device's pixels";
  // A vertex falling, another sliding on the ground, far apart.
  Scene().AddParticle(MakeVector(60, 40), MakeVector(0, 0), 2);
  Scene().AddParticle(MakeVector(300, Scene().FloorY() - 1), MakeVector(400, 0), 3);
  for (const bool Zoomed : {false, true}) {
    SCOPED_TRACE(Zoomed ? "zoom 125 %" : "zoom 100 %");
    if (Zoomed) {
      Key(Qt::Key_Equal, Qt::ControlModifier);
      WaitFor([&] { return !Image().WorldHeld(); }, 1500);
    }
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitForTicks(40));
    Key(Qt::Key_F5);
    QTest::qWait(100);  // the last picture shown, at the next refresh
    const QImage& Bitmap = Image().Picture().Bitmap();
    const double Ratio = Image().devicePixelRatioF();
    const QPoint At = Image().mapTo(&Form(), QPoint(0, 0));
    const QImage Screen = Form().screen()->grabWindow(Form().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect Area(QPoint(int(std::nearbyint(At.x() * Ratio)), int(std::nearbyint(At.y() * Ratio))), Bitmap.size());
    ASSERT_TRUE(Screen.rect().contains(Area)) << "the backing store holds the drawing area";
    EXPECT_TRUE(Screen.copy(Area) == Bitmap.convertToFormat(QImage::Format_RGB32))
        << "the screen is not the latest picture";
  }
}

// A zoom grows the main window under the tool windows: one the user has not
// moved goes off it again where the screen has room, one the user put stays
// put.
TEST_F(ZoomTest, ToolWindowsTheUserHasNotMovedMoveOffTheGrownWindow) {
  const QRect Room = Form().screen()->availableGeometry();
  // At the screen's left, the room beside the window is on its right.
  Form().move(Room.topLeft());
  ASSERT_TRUE(WaitFor([&] { return Form().pos() == Room.topLeft(); }));
  Key(Qt::Key_F8);
  Key(Qt::Key_F7);
  ASSERT_TRUE(WaitFor([&] { return Form().Plot->isVisible() && Form().Inspector->isVisible(); }));
  const QPoint Put = Room.topLeft() + QPoint(20, 30);
  Form().Inspector->move(Put);
  Key(Qt::Key_Equal, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return !Image().WorldHeld(); }, 1500));
  if (Image().Zoom() == 1) GTEST_SKIP() << "no room on this screen to zoom";
  const QRect Main = Form().frameGeometry();
  if (Room.right() - Main.right() >= Form().Plot->frameGeometry().width() + 8) {
    EXPECT_TRUE(WaitFor([&] { return !Form().Plot->frameGeometry().intersects(Main); }))
        << "the plot stays over the grown window";
  }
  EXPECT_TRUE(Room.contains(Form().Plot->frameGeometry()));
  EXPECT_EQ(Form().Inspector->pos(), Put) << "a window the user put is left where it is";
}

// On any screen: inside it, off the drawing area where there is room
// beside it, and shown again where the user put them.
using ToolWindowPlaces = TWindowTest;

TEST_F(ToolWindowPlaces, F7F8AndF1OpenOnTheScreenOffTheDrawingAreaAndReopenWhereTheUserLeftThem) {
  const QRect Room = Form().screen()->availableGeometry();
  const QRect Drawing(Form().Image1->mapToGlobal(QPoint(0, 0)), Form().Image1->size());
  QWidget* Help = Form().findChild<QDialog*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly);
  ASSERT_NE(Help, nullptr);
  for (const auto& [Key, Window] : {std::pair<Qt::Key, QWidget*>{Qt::Key_F7, Form().Inspector},
                                    std::pair<Qt::Key, QWidget*>{Qt::Key_F8, Form().Plot},
                                    std::pair<Qt::Key, QWidget*>{Qt::Key_F1, Help}}) {
    SCOPED_TRACE(Window->objectName().toStdString());
    TWindowTest::Key(Key);
    ASSERT_TRUE(WaitFor([&] { return Window->isVisible(); }));
    EXPECT_TRUE(Room.contains(Window->frameGeometry())) << Window->x() << ", " << Window->y();
    // Room beside the drawing area for it: it lies there.
    const QRect Beside(QPoint(Drawing.right() + 9, Room.top()), Room.bottomRight());
    if (Beside.width() >= Window->frameGeometry().width()) {
      EXPECT_FALSE(Window->frameGeometry().intersects(Drawing));
    }
    // Moved by the user, hidden and shown again: where it was put.
    const QPoint Put = Room.topLeft() + QPoint(20, 30);
    Window->move(Put);
    Window->hide();
    Window->show();
    EXPECT_EQ(Window->pos(), Put);
    Window->hide();
  }
}

// "Dráhy" and "Vektory rýchlosti": off at start, and while off the picture
// is the scene's alone; on, the inspected vertex's path and the arrows show.
using MotionView = TWindowTest;

TEST_F(MotionView, PathsAndArrowsShowOnlyWhileSwitchedOn) {
  EXPECT_FALSE(Form().Drahy1->isChecked());
  EXPECT_FALSE(Form().Vektoryrychlosti1->isChecked());
  Scene().LoadFromText("%100#100#0#0#0#1#1#50#%160#100#2#0#0#1#0#50#", true);
  ChooseMode(Form().RadioButton4);
  Click(160, 100);  // inspects vertex 1
  for (int K = 0; K < 30; ++K) Key(Qt::Key_F6);
  const auto Count = [&](TColor Color) {
    const QImage& Bitmap = Form().Image1->Picture().Bitmap();
    const QRgb Wanted = qRgb(GetRValue(Color), GetGValue(Color), GetBValue(Color));
    int N = 0;
    for (int Y = 0; Y < Bitmap.height(); ++Y)
      for (int X = 0; X < Bitmap.width(); ++X) N += (Bitmap.pixel(X, Y) | 0xFF000000u) == Wanted;
    return N;
  };
  Form().Document().Draw();
  EXPECT_EQ(Count(TMotionOverlay::PathColor), 0);
  EXPECT_EQ(Count(TMotionOverlay::ArrowColor), 0);

  Form().Drahy1->trigger();
  Form().Vektoryrychlosti1->trigger();
  for (int K = 0; K < 30; ++K) Key(Qt::Key_F6);
  EXPECT_GT(Count(TMotionOverlay::PathColor), 5) << "the path of the inspected vertex";
  EXPECT_GT(Count(TMotionOverlay::ArrowColor), 5) << "its velocity arrow";
  // Another scene loaded in its place: the path starts again, from nothing.
  QFile Other(TempPath(QStringLiteral("other.txt")));
  ASSERT_TRUE(Other.open(QIODevice::WriteOnly));
  Other.write("%300#100#0#0#0#1#1#50#%360#100#2#0#0#1#0#50#\r\n");
  Other.close();
  Form().OpenSceneFile(Other.fileName());
  EXPECT_EQ(Count(TMotionOverlay::PathColor), 0);
  for (int K = 0; K < 30; ++K) Key(Qt::Key_F6);
  EXPECT_GT(Count(TMotionOverlay::PathColor), 5);

  Form().Drahy1->trigger();
  Form().Vektoryrychlosti1->trigger();
  EXPECT_EQ(Count(TMotionOverlay::PathColor), 0);
  EXPECT_EQ(Count(TMotionOverlay::ArrowColor), 0);
  // Back to the scene's own picture: the same as one never drawn with them.
  const std::string Text = Scene().SaveToText();
  Scene().LoadFromText(Text, true);
  Form().Document().Draw();
  const QImage Again = Form().Image1->Picture().Bitmap().copy();
  TBitmapImage Reference;
  Reference.SetSize(Form().Image1->Width(), Form().Image1->Height(), Form().Image1->Scale(),
                    Form().Image1->Picture().Bitmap().size());
  TMassSpring Independent(&Reference);
  Independent.LoadFromText(Text, true);
  Independent.SetSelected(-1);
  Independent.Draw();
  EXPECT_TRUE(Again == Reference.Bitmap());
}

// The path ends where the vertex is: a step back (Shift+F6) or the timeline
// takes back as many of its newest positions as steps, undo starts it again,
// and so does another vertex traced.
TEST_F(MotionView, APathLosesTheStepsTakenBackAndStartsAgainOnUndoAndOtherVertices) {
  // Two free vertices moving right at 1 pixel a step, far apart.
  Scene().LoadFromText("%300#100#1#1#0#0#%300#300#1#1#0#0#", true);
  ChooseMode(Form().RadioButton4);
  Click(300, 300);  // inspects vertex 1
  Form().Drahy1->trigger();
  const TPathHistory& History = Form().Motion().Overlay().History();
  for (int K = 0; K < 40; ++K) Key(Qt::Key_F6);
  EXPECT_EQ(History.Vertices(), std::vector<int>({1}));
  EXPECT_EQ(History.Rows(), 41) << "where it stood when switched on, and a row a step";
  const TVector Newest = History.At(0, History.Rows() - 1);
  EXPECT_EQ(Newest.X, Scene().Particles()[1].Position.X);

  ASSERT_TRUE(Form().Document().CanStepBack());
  Key(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(History.Rows(), 40);
  EXPECT_EQ(History.At(0, History.Rows() - 1).X, Scene().Particles()[1].Position.X) << "ends at the vertex";
  Form().GoToStep(Form().Document().Steps() - 10);
  EXPECT_EQ(History.Rows(), 30);
  EXPECT_EQ(History.At(0, History.Rows() - 1).X, Scene().Particles()[1].Position.X);
  // Forward on the timeline: the path starts again where the vertex is.
  Form().GoToStep(Form().Document().Steps() + 5);
  EXPECT_EQ(History.Rows(), 1);
  Key(Qt::Key_F6);
  EXPECT_EQ(History.Rows(), 2);

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(History.Rows(), 1) << "undone: only where the vertex is put";
  EXPECT_EQ(History.At(0, 0).X, Scene().Particles()[1].Position.X);

  Key(Qt::Key_A, Qt::ControlModifier);  // every vertex marked
  EXPECT_EQ(History.Vertices(), std::vector<int>({0, 1}));
  EXPECT_EQ(History.Rows(), 1) << "other vertices, another path";
  Key(Qt::Key_F6);
  EXPECT_EQ(History.Rows(), 2);
}

}  // namespace
