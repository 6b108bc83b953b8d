// The paths and the velocity arrows in the picture of the Qt canvas: with
// both off the picture is the scene's own, pixel for pixel, on one thread and
// on several; the arrows listed in parts on several threads give the picture
// of one; at a zoom the overlay is scaled with the scene.
#include <gtest/gtest.h>

#include <QImage>
#include <numeric>

#include "platform/core/Raster.h"
#include "platform/core/WorkerPool.h"
#include "platform/qt/BitmapImage.h"
#include "platform/qt/QtCanvas.h"
#include "samples/GridScene.h"
#include "scene/DrawingArea.h"
#include "scene/MotionOverlay.h"
#include "scene/UnitMassSpring.h"

namespace {

constexpr double Dt = 0.005;

// A grid of about Vertices on Pool, stepped Steps times, with Overlay (when
// given) set and recording the paths of the marked vertices 5 and 6.
void RunGrid(TMassSpring& Scene, TBitmapImage& Image, TWorkerPool& Pool, int Vertices, int Steps,
         TMotionOverlay* Overlay) {
  Image.Canvas().SetPool(&Pool, 1);
  Scene.SetWorkerPool(&Pool, 50);
  AddGrid(Scene, GridOfAbout(Vertices));
  Scene.SetMarked({5, 6});
  Scene.SetOverlay(Overlay);
  for (int Step = 0; Step < Steps; ++Step) {
    Scene.Step(true, Dt);
    if (Overlay != nullptr) Overlay->Record(Scene, Scene.Marked());
  }
}

}  // namespace

TEST(MotionPictures, WithBothOffThePictureIsTheScenesOwnOnOneThreadAndOnSeveral) {
  for (const int Threads : {1, 3}) {
    SCOPED_TRACE(std::to_string(Threads) + " threads");
    TWorkerPool Pool(Threads);
    TBitmapImage Plain(DesignImageWidth, DesignImageHeight), Overlaid(DesignImageWidth, DesignImageHeight);
    TMassSpring A(&Plain), B(&Overlaid);
    TMotionOverlay Overlay(Dt);
    RunGrid(A, Plain, Pool, 400, 20, nullptr);
    RunGrid(B, Overlaid, Pool, 400, 20, &Overlay);
    EXPECT_TRUE(Plain.Bitmap() == Overlaid.Bitmap());
    // Turned on and off again, nothing stays behind.
    Overlay.SetPaths(true);
    Overlay.SetVelocities(true);
    for (int Step = 0; Step < 3; ++Step) {
      A.Step(true, Dt);
      B.Step(true, Dt);
      Overlay.Record(B, B.Marked());
    }
    B.Draw();
    EXPECT_FALSE(Plain.Bitmap() == Overlaid.Bitmap());
    Overlay.SetPaths(false);
    Overlay.SetVelocities(false);
    B.Draw();
    EXPECT_TRUE(Plain.Bitmap() == Overlaid.Bitmap());
  }
}

TEST(MotionPictures, ArrowsAndPathsOnSeveralThreadsGiveThePictureOfOne) {
  // Large enough for the arrows to be listed in parts.
  QImage Pictures[2];
  int Slot = 0;
  for (const int Threads : {1, 3}) {
    TWorkerPool Pool(Threads);
    TBitmapImage Image(DesignImageWidth, DesignImageHeight);
    TMassSpring Scene(&Image);
    TMotionOverlay Overlay(Dt);
    Overlay.SetVelocities(true);
    Overlay.SetPaths(true);
    RunGrid(Scene, Image, Pool, 5000, 30, &Overlay);
    Scene.Draw();
    Pictures[Slot++] = Image.Bitmap().copy();
  }
  EXPECT_TRUE(Pictures[0] == Pictures[1]);
}

TEST(MotionPictures, AtAZoomTheArrowsAndPathsAreScaledWithTheScene) {
  // One vertex thrown to the right at 100 px/s, its path recorded: at zoom 2
  // every pixel of the arrows' and the path's colours lies at twice the place
  // (give or take the pen) of one at zoom 1, and there are about four times
  // as many.
  int Counts[2][2] = {};
  QImage Pictures[2];
  const double Zooms[] = {1, 2};
  for (int Z = 0; Z < 2; ++Z) {
    TBitmapImage Image(DesignImageWidth, DesignImageHeight, Zooms[Z]);
    TMassSpring Scene(&Image);
    Scene.AddParticle(MakeVector(100, 100), MakeVector(100 * Dt, 0), 1);
    Scene.SetSelected(-1);
    TMotionOverlay Overlay(Dt);
    Overlay.SetPaths(true);
    Overlay.SetVelocities(true);
    Scene.SetOverlay(&Overlay);
    for (int Step = 0; Step < 60; ++Step) {
      Overlay.Record(Scene, {0});
      Scene.Step(false, Dt);
    }
    Scene.Draw();
    Pictures[Z] = Image.Bitmap().convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < Pictures[Z].height(); ++Y)
      for (int X = 0; X < Pictures[Z].width(); ++X) {
        const QRgb P = Pictures[Z].pixel(X, Y) | 0xFF000000u;
        Counts[Z][0] += P == PixelOf(TMotionOverlay::PathColor);
        Counts[Z][1] += P == PixelOf(TMotionOverlay::ArrowColor);
      }
  }
  for (int Kind = 0; Kind < 2; ++Kind) {
    ASSERT_GT(Counts[0][Kind], 0) << Kind;
    EXPECT_GT(Counts[1][Kind], 2 * Counts[0][Kind]) << Kind;
    EXPECT_LT(Counts[1][Kind], 6 * Counts[0][Kind]) << Kind;
  }
  for (int Y = 0; Y < Pictures[0].height(); ++Y)
    for (int X = 0; X < Pictures[0].width(); ++X) {
      const QRgb P = Pictures[0].pixel(X, Y) | 0xFF000000u;
      if (P != PixelOf(TMotionOverlay::ArrowColor) && P != PixelOf(TMotionOverlay::PathColor)) continue;
      bool Near = false;
      for (int DY = -2; DY <= 3 && !Near; ++DY)
        for (int DX = -2; DX <= 3 && !Near; ++DX)
          Near = (Pictures[1].pixel(2 * X + DX, 2 * Y + DY) | 0xFF000000u) == P;
      EXPECT_TRUE(Near) << X << ", " << Y;
    }
}
