// The picture kept: pictures drawn one after the other on one canvas, each
// beginning with the same background and ground band, are drawn again only
// where the one before drew over its base. Each must be exactly the picture
// drawn on a fresh image, whatever the pictures before it drew, at any
// thread count and scale, and whatever was written on the image beside the
// canvas; and what the canvas says it changed must hold every pixel that
// changed.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/qt/QtCanvas.h"

namespace {

struct TBox {
  int L, T, R, B;
};

// The scene's base (a white box over the image, a silver ground band with a
// black top line at Ground), then Count random primitives of every kind
// within Box: springs, thin lines (the painter's), disks, outlined shapes,
// labels and now and then a text too wide to keep; without Painted, none of
// what the painter draws (the thin lines, the wide text).
void DrawPicture(TCanvas& Canvas, int Width, int Height, int Ground, unsigned Seed, int Count, TBox Box,
                 bool Painted = true) {
  std::mt19937 Random(Seed);
  const auto Pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); };
  const auto Colour = [&] { return RGB(Pick(0, 255), Pick(0, 255), Pick(0, 255)); };
  Canvas.Pen = {clBlack, 1};
  Canvas.Brush.Color = clWhite;
  Canvas.Rectangle(-1, -1, Width + 1, Height + 1);
  Canvas.Brush.Color = clSilver;
  Canvas.Rectangle(-1, Ground, Width + 100, Height + 100);
  // A disk first, as the scene lists its vertices after the ground: a box
  // right after the ground would be taken into the base.
  Canvas.Brush.Color = clBlack;
  Canvas.Ellipse(Box.L - 5, Box.T - 5, Box.L + 5, Box.T + 5);
  for (int I = 0; I < Count; ++I) {
    const int X = Pick(Box.L, Box.R), Y = Pick(Box.T, Box.B);
    const int DX = std::max(1, (Box.R - Box.L) / 4), DY = std::max(1, (Box.B - Box.T) / 4);
    switch (Pick(0, 7)) {
      case 0:
      case 1:
        Canvas.Pen = {Colour(), 3};
        Canvas.MoveTo(X, Y);
        Canvas.LineTo(X + Pick(-DX, DX), Y + Pick(-DY, DY));
        break;
      case 2:
        Canvas.Pen = {Colour(), Painted ? 1 : 2};
        Canvas.MoveTo(X, Y);
        Canvas.LineTo(X + Pick(-DX, DX), Y + Pick(-DY, DY));
        break;
      case 3:
        Canvas.Pen = {clBlack, 1};
        Canvas.Brush.Color = clBlack;
        Canvas.Ellipse(X - 5, Y - 5, X + 5, Y + 5);
        break;
      case 4:
        Canvas.Pen = {Colour(), Pick(1, 3)};
        Canvas.Brush.Color = Colour();
        Canvas.Rectangle(X, Y, X + Pick(1, 20), Y + Pick(1, 20));
        break;
      case 5:
      case 6:
        Canvas.Brush.Color = Pick(0, 1) ? clWhite : Colour();
        Canvas.TextOut(X - 10, Y - 20, std::to_string(Pick(0, 99)));
        break;
      default:
        if (Painted && Pick(0, 9) == 0) {
          Canvas.Brush.Color = clLime;
          Canvas.TextOut(X, Y, std::string(300, 'W'));
        }
        break;
    }
  }
}

QImage Fresh(const QImage& Like, double Scale, int Width, int Height, int Ground, unsigned Seed, int Count, TBox Box,
             TWorkerPool& Pool, bool Painted = true) {
  QImage Image(Like.size(), QImage::Format_RGB32);
  Image.fill(Qt::black);
  TQtCanvas Canvas(Image);
  Canvas.SetPool(&Pool, 1);
  Canvas.SetScale(Scale);
  DrawPicture(Canvas, Width, Height, Ground, Seed, Count, Box, Painted);
  Canvas.Finish();
  return Image;
}

// Whether every pixel where Before and After differ lies in Changed.
::testing::AssertionResult ChangesTold(const QImage& Before, const QImage& After, const TQtCanvas::TChanged& Changed) {
  if (Changed.All) return ::testing::AssertionSuccess();
  for (int Y = 0; Y < After.height(); ++Y)
    for (int X = 0; X < After.width(); ++X) {
      if (Before.pixel(X, Y) == After.pixel(X, Y)) continue;
      bool Inside = false;
      for (const TPixelBox& B : Changed.Boxes) Inside = Inside || (X >= B.L && X < B.R && Y >= B.T && Y < B.B);
      if (!Inside) return ::testing::AssertionFailure() << "pixel " << X << ", " << Y << " changed untold";
    }
  return ::testing::AssertionSuccess();
}

struct TStep {
  TBox Box;
  int Count;
  int Ground;
  // Written on the image beside the canvas before the picture: 0 nothing,
  // 1 a red square through a painter, 2 a copy of the image held (shared
  // pixels, which the canvas's next drawing must not change).
  int Beside = 0;
};

TEST(KeptPicture, EachPictureIsThePictureDrawnAfreshAndItsChangesAreTold) {
  const int Width = 203, Height = 151;
  // Small scenes here and there, one over the whole image, an empty one,
  // one over the ground, a ground moved, writes beside the canvas.
  const std::vector<TStep> Steps = {
      {{20, 20, 60, 50}, 40, 120},     {{30, 25, 70, 60}, 40, 120},    {{150, 10, 190, 40}, 30, 120},
      {{0, 0, 203, 151}, 300, 120},   {{90, 60, 100, 70}, 5, 120},    {{90, 60, 100, 70}, 0, 120},
      {{40, 100, 160, 140}, 60, 120}, {{40, 100, 160, 140}, 60, 110}, {{10, 10, 50, 50}, 30, 110, 1},
      {{12, 12, 52, 52}, 30, 110},    {{12, 12, 52, 52}, 30, 110, 2}, {{100, 20, 140, 60}, 30, 110},
      {{-40, -40, 10, 10}, 30, 110},  {{180, 130, 260, 200}, 30, 110}};
  std::vector<std::unique_ptr<TWorkerPool>> Pools;
  for (int Threads : {1, 3}) Pools.push_back(std::make_unique<TWorkerPool>(Threads));
  for (const auto& Pool : Pools)
    for (const double Scale : {1.0, 1.5}) {
      SCOPED_TRACE(std::to_string(Pool->Threads()) + " threads, scale " + std::to_string(Scale));
      const QSize Pixels(int(Width * Scale), int(Height * Scale));
      QImage Kept(Pixels, QImage::Format_RGB32);
      Kept.fill(Qt::black);
      TQtCanvas Canvas(Kept);
      Canvas.SetPool(Pool.get(), 1);
      Canvas.SetScale(Scale);
      QImage Held;
      for (std::size_t I = 0; I < Steps.size(); ++I) {
        const TStep& S = Steps[I];
        SCOPED_TRACE("picture " + std::to_string(I));
        if (S.Beside == 1) {
          QPainter Painter(&Kept);
          Painter.fillRect(S.Box.L, S.Box.T + 30, 20, 20, Qt::red);
        }
        if (S.Beside == 2) Held = Kept;
        const QImage Before = Kept.copy();
        const QImage HeldBefore = Held.copy();
        Canvas.TakeChanged();
        DrawPicture(Canvas, Width, Height, S.Ground, unsigned(I) + 1, S.Count, S.Box);
        Canvas.Finish();
        EXPECT_TRUE(Kept == Fresh(Kept, Scale, Width, Height, S.Ground, unsigned(I) + 1, S.Count, S.Box, *Pool));
        // A picture written beside the canvas (the red square) may have
        // changed where the canvas does not know: only its own are told.
        const TQtCanvas::TChanged Changed = Canvas.TakeChanged();
        if (S.Beside != 1) {
          EXPECT_TRUE(ChangesTold(Before, Kept, Changed));
        }
        // Drawn only where needed after a picture of the same base, unless
        // the image was written beside the canvas.
        const bool SameBase = I > 0 && Steps[I - 1].Ground == S.Ground;
        EXPECT_EQ(Changed.All, !SameBase || S.Beside == 1);
        EXPECT_TRUE(Held == HeldBefore) << "the copy held kept its pixels";
      }
    }
}

// A canvas on an image of its own, drawing pictures of a scene in Box with
// nothing the painter draws.
struct TSceneCanvas {
  TSceneCanvas(int ImageWidth, int ImageHeight, int GroundAt, TBox SceneBox, int Threads)
      : Width(ImageWidth), Height(ImageHeight), Ground(GroundAt), Box(SceneBox),
        Image(ImageWidth, ImageHeight, QImage::Format_RGB32), Pool(Threads), Canvas(Image) {
    Canvas.SetPool(&Pool, 1);
  }
  void Draw(unsigned Seed, int Count) {
    DrawPicture(Canvas, Width, Height, Ground, Seed, Count, Box, false);
    Canvas.Finish();
  }
  const int Width, Height, Ground;
  const TBox Box;
  QImage Image;
  TWorkerPool Pool;
  TQtCanvas Canvas;
};

TEST(KeptPicture, ASmallSceneChangesOnlyAroundItself) {
  // Two pictures of a scene in one corner: the second is drawn, and told,
  // only around the scene, not over the image.
  const TBox Box{20, 20, 80, 70};
  TSceneCanvas Scene(400, 300, 250, Box, 1);
  TQtCanvas& Canvas = Scene.Canvas;
  Scene.Draw(1, 30);
  EXPECT_TRUE(Canvas.TakeChanged().All) << "the first picture is drawn whole";
  Scene.Draw(2, 30);
  const TQtCanvas::TChanged Changed = Canvas.TakeChanged();
  ASSERT_FALSE(Changed.All);
  ASSERT_FALSE(Changed.Boxes.empty());
  for (const TPixelBox& B : Changed.Boxes) {
    // The scene's box, its 20-pixel shapes and labels, and the pen widths.
    EXPECT_GE(B.L, 0);
    EXPECT_LE(B.R, 130);
    EXPECT_LE(B.B, 120);
  }
  // A scene of one disk, twice: only the disk's box is drawn and told.
  Scene.Draw(3, 0);
  Canvas.TakeChanged();
  Scene.Draw(3, 0);
  const TQtCanvas::TChanged Disk = Canvas.TakeChanged();
  ASSERT_FALSE(Disk.All);
  for (const TPixelBox& B : Disk.Boxes) {
    EXPECT_GE(B.L, Box.L - 5);
    EXPECT_GE(B.T, Box.T - 5);
    EXPECT_LE(B.R, Box.L + 5);
    EXPECT_LE(B.B, Box.T + 5);
  }
}

TEST(KeptPicture, APictureTheImageHoldsIsNotDrawnAgain) {
  // A scene at rest: the same calls, picture after picture.
  const TBox Box{30, 30, 150, 120};
  TSceneCanvas Scene(300, 200, 160, Box, 3);
  QImage& Image = Scene.Image;
  TQtCanvas& Canvas = Scene.Canvas;
  const auto Draw = [&](unsigned Seed) { Scene.Draw(Seed, 80); };
  TWorkerPool One(1);
  const QImage Want = Fresh(Image, 1, 300, 200, 160, 1, 80, Box, One, false);
  Draw(1);
  Canvas.TakeChanged();
  Draw(1);
  EXPECT_TRUE(Image == Want);
  const TQtCanvas::TChanged Same = Canvas.TakeChanged();
  EXPECT_FALSE(Same.All);
  EXPECT_TRUE(Same.Boxes.empty()) << "a picture the image holds changes nothing";
  // Another picture between: drawn; then the first again: drawn again.
  Draw(2);
  EXPECT_TRUE(Image == Fresh(Image, 1, 300, 200, 160, 2, 80, Box, One, false));
  Canvas.TakeChanged();
  Draw(1);
  EXPECT_TRUE(Image == Want);
  EXPECT_FALSE(Canvas.TakeChanged().Boxes.empty());
  // The kept shapes made again (their addresses may be reused by others):
  // the same calls are drawn, not taken for the picture held.
  Canvas.ClearCaches();
  {
    QPainter Painter(&Image);
    Painter.fillRect(40, 40, 30, 30, Qt::red);
  }
  Draw(1);
  EXPECT_TRUE(Image == Want) << "a write beside the canvas is drawn over";
  Canvas.ClearCaches();
  Image.setPixel(31, 31, 0xFF0000);
  Draw(1);
  EXPECT_TRUE(Image == Want);
}

}  // namespace
