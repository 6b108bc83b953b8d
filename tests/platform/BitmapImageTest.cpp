// The image the scene paints on: sizes, what a resize keeps, and that the
// pixels handed out hold everything drawn.
#include <gtest/gtest.h>

#include "platform/qt/BitmapImage.h"

namespace {

TColor At(TBitmapImage& Image, int X, int Y) {
  const QRgb Pixel = Image.Bitmap().pixel(X, Y);
  return RGB(qRed(Pixel), qGreen(Pixel), qBlue(Pixel));
}

TEST(BitmapImage, StartsWhiteAtItsSizeAndShowsWhatIsDrawn) {
  TBitmapImage Image(30, 20);
  EXPECT_EQ(Image.Width(), 30);
  EXPECT_EQ(Image.Height(), 20);
  EXPECT_EQ(Image.ClientWidth(), 30);
  EXPECT_EQ(Image.Bitmap().format(), QImage::Format_RGB32);
  EXPECT_EQ(At(Image, 29, 19), clWhite);
  TCanvas& Canvas = Image.Canvas();
  Canvas.Pen.Color = Canvas.Brush.Color = clRed;
  Canvas.Rectangle(0, 0, 5, 5);
  // No explicit finish: Bitmap() holds the rectangle.
  EXPECT_EQ(At(Image, 2, 2), clRed);
}

TEST(BitmapImage, ResizeKeepsWhatFitsAndWhitensTheRest) {
  TBitmapImage Image(20, 20);
  TCanvas& Canvas = Image.Canvas();
  Canvas.Pen.Color = Canvas.Brush.Color = clBlue;
  Canvas.Rectangle(0, 0, 20, 20);
  Image.SetSize(30, 10);  // painter still active from the rectangle
  EXPECT_EQ(Image.Width(), 30);
  EXPECT_EQ(Image.Height(), 10);
  EXPECT_EQ(At(Image, 19, 9), clBlue);
  EXPECT_EQ(At(Image, 20, 0), clWhite);
  // Drawing after the resize reaches the new pixels, all of them.
  Canvas.Pen.Color = Canvas.Brush.Color = clRed;
  Canvas.Rectangle(0, 0, 30, 10);
  EXPECT_EQ(At(Image, 29, 9), clRed);
  EXPECT_EQ(At(Image, 0, 0), clRed);
}

TEST(BitmapImage, EmptySizesAreSafe) {
  TBitmapImage Image;
  EXPECT_EQ(Image.Width(), 0);
  EXPECT_TRUE(Image.Bitmap().isNull());
  auto DrawEverything = [&] {
    TCanvas& Canvas = Image.Canvas();
    Canvas.Rectangle(-1, -1, 10, 10);
    Canvas.Ellipse(0, 0, 10, 10);
    Canvas.MoveTo(-5, -5);
    Canvas.LineTo(5, 5);
    Canvas.TextOut(0, 0, "1.5");
  };
  DrawEverything();
  EXPECT_TRUE(Image.Bitmap().isNull());

  Image.SetSize(10, 10);
  DrawEverything();
  Image.SetSize(0, 10);  // one side 0 is empty too
  EXPECT_EQ(Image.Width(), 0);
  DrawEverything();
  EXPECT_TRUE(Image.Bitmap().isNull());
  Image.SetSize(-4, -4);
  EXPECT_EQ(Image.Height(), 0);

  Image.SetSize(4, 4);  // back from empty: white
  EXPECT_EQ(At(Image, 3, 3), clWhite);
}

}  // namespace
