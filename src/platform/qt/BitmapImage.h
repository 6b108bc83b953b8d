#pragma once
// An image that owns its pixels: a QImage (32-bit RGB) and the canvas that
// paints it. The window shows Bitmap(); the scene draws through Canvas().
#include <QImage>

#include "platform/core/Canvas.h"
#include "platform/qt/QtCanvas.h"

class TBitmapImage : public TImage {
 public:
  // A white image of the given size (negative sizes count as 0), drawn at
  // Scale pixels a unit (see SetSize).
  explicit TBitmapImage(int Width = 0, int Height = 0, double Scale = 1);
  TBitmapImage(const TBitmapImage&) = delete;
  TBitmapImage& operator=(const TBitmapImage&) = delete;

  // Changes the size, in units of the drawing (what Width() and Height()
  // tell), and the scale: the bitmap is Pixels large (when empty: the size
  // times Scale, rounded) and its canvas draws at Scale pixels a unit. The
  // pixels of the old image that still fit are kept, new pixels are white.
  // A size of 0 in either direction leaves an empty image, on which drawing
  // does nothing.
  void SetSize(int Width, int Height, double Scale = 1, QSize Pixels = QSize());

  // The pixels, with everything drawn so far in them.
  const QImage& Bitmap();

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  TQtCanvas& Canvas() override { return FCanvas; }
  double Scale() const { return FCanvas.Scale(); }

 private:
  QImage FBitmap;  // declared before FCanvas, which paints on it
  TQtCanvas FCanvas;
  int FWidth = 0, FHeight = 0;
};
