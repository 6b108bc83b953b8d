#pragma once
// An image that owns its pixels: a QImage (32-bit RGB) and the canvas that
// paints it. The window shows Bitmap(); the scene draws through Canvas().
#include <QImage>

#include "platform/core/Canvas.h"
#include "platform/qt/QtCanvas.h"

class TBitmapImage : public TImage {
 public:
  // A white image of the given size (negative sizes count as 0).
  explicit TBitmapImage(int Width = 0, int Height = 0);
  TBitmapImage(const TBitmapImage&) = delete;
  TBitmapImage& operator=(const TBitmapImage&) = delete;

  // Changes the size. The pixels of the old image that still fit are kept,
  // new pixels are white. A size of 0 in either direction leaves an empty
  // image, on which drawing does nothing.
  void SetSize(int Width, int Height);

  // The pixels, with everything drawn so far in them.
  const QImage& Bitmap();

  int Width() const override { return FBitmap.width(); }
  int Height() const override { return FBitmap.height(); }
  TQtCanvas& Canvas() override { return FCanvas; }

 private:
  QImage FBitmap;  // declared before FCanvas, which paints on it
  TQtCanvas FCanvas;
};
