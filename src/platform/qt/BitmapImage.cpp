/*
 * Keeps a bitmap and its canvas in step: resizing and reading both finish the canvas first, so
 * drawing still on its list reaches the pixels.
 */
#include "platform/qt/BitmapImage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

QImage WhiteImage(int Width, int Height) {
  if (Width <= 0 || Height <= 0) return QImage();
  QImage Image(Width, Height, QImage::Format_RGB32);
  Image.fill(Qt::white);
  return Image;
}

}  // namespace

TBitmapImage::TBitmapImage(int Width, int Height, double Scale) : FCanvas(FBitmap) { SetSize(Width, Height, Scale); }

void TBitmapImage::SetSize(int NewWidth, int NewHeight, double Scale, QSize Pixels) {
  NewWidth = std::max(NewWidth, 0);
  NewHeight = std::max(NewHeight, 0);
  // The old bitmap must hold all listed drawing, with no painter active on it, before it is copied
  // and replaced.
  FCanvas.Finish();
  FCanvas.SetScale(Scale);
  FWidth = NewWidth;
  FHeight = NewHeight;
  // In the default rounding mode halves go to even: 101 x 51 at 1.5 gives 152 x 76.
  if (Pixels.isEmpty())
    Pixels = Scale == 1 ? QSize(NewWidth, NewHeight)
                        : QSize(int(std::nearbyint(NewWidth * Scale)), int(std::nearbyint(NewHeight * Scale)));
  if (NewWidth == 0 || NewHeight == 0) Pixels = QSize(0, 0);
  if (Pixels.width() == FBitmap.width() && Pixels.height() == FBitmap.height()) return;
  QImage Resized = WhiteImage(Pixels.width(), Pixels.height());
  if (!Resized.isNull() && !FBitmap.isNull()) {
    QPainter Painter(&Resized);
    Painter.drawImage(0, 0, FBitmap);
  }
  // FCanvas refers to FBitmap itself, so it finds the new pixels here.
  FBitmap = std::move(Resized);
}

const QImage& TBitmapImage::Bitmap() {
  FCanvas.Finish();
  return FBitmap;
}
