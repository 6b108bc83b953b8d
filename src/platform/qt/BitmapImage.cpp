/*
 * Drawing waits in the canvas until Finish puts it into the image, so resizing and reading both
 * finish first.
 */
#include "platform/qt/BitmapImage.h"

#include <QPainter>
#include <algorithm>

namespace {

QImage WhiteImage(int Width, int Height) {
  if (Width <= 0 || Height <= 0) return QImage();
  QImage Image(Width, Height, QImage::Format_RGB32);
  Image.fill(Qt::white);
  return Image;
}

}  // namespace

TBitmapImage::TBitmapImage(int Width, int Height) : FBitmap(WhiteImage(Width, Height)), FCanvas(FBitmap) {}

void TBitmapImage::SetSize(int NewWidth, int NewHeight) {
  NewWidth = std::max(NewWidth, 0);
  NewHeight = std::max(NewHeight, 0);
  // Pending commands and an open painter belong to the old pixels, so they end before the
  // replacement.
  FCanvas.Finish();
  if (NewWidth == FBitmap.width() && NewHeight == FBitmap.height()) return;
  QImage Resized = WhiteImage(NewWidth, NewHeight);
  if (!Resized.isNull() && !FBitmap.isNull()) {
    QPainter Painter(&Resized);
    Painter.drawImage(0, 0, FBitmap);
  }
  // FCanvas refers to FBitmap itself, so it paints the new pixels from here on.
  FBitmap = std::move(Resized);
}

const QImage& TBitmapImage::Bitmap() {
  FCanvas.Finish();
  return FBitmap;
}
