#pragma once
// The drawing seam: a canvas with a pen, a brush and the handful of
// primitives the scene paints with, and an image that owns a canvas and
// tells its size. The scene knows nothing else of where its pixels go.
//
// Pixel rules every implementation keeps:
// - Rectangle(X1, Y1, X2, Y2) outlines with the pen and fills with the brush;
//   the right and bottom edges are excluded, so a 1-pixel outline runs along
//   x = X1, x = X2 - 1, y = Y1 and y = Y2 - 1.
// - Ellipse(X1, Y1, X2, Y2) is the ellipse inscribed in that box, same edge
//   rule (a box 10 wide gives a disk 10 pixels across).
// - LineTo draws with the current pen from the pen position to (X, Y) and
//   moves the pen position there.
// - TextOut puts the text's top-left corner at (X, Y) in the canvas font and
//   fills the text cell behind it with the brush colour.
#include <string>

#include "Colors.h"

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

struct TBrush {
  TColor Color = clWhite;
};

struct TPoint {
  int X = 0;
  int Y = 0;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  TPen Pen;
  TBrush Brush;

  // Back to the defaults: black pen 1 pixel wide, white brush, default font.
  virtual void Reset() {
    Pen = TPen();
    Brush = TBrush();
  }

  virtual void Rectangle(int X1, int Y1, int X2, int Y2) = 0;
  virtual void Ellipse(int X1, int Y1, int X2, int Y2) = 0;
  virtual void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
  virtual void LineTo(int X, int Y) = 0;
  virtual void TextOut(int X, int Y, const std::string& Text) = 0;

  TPoint PenPos() const { return FPenPos; }

  // Listing in parts, from several threads at once. After BeginParts(Parts)
  // returns true, Part(I) for I in 0 .. Parts - 1 is a canvas of its own
  // (pen, brush and pen position start as this canvas has them), which one
  // thread at a time may use while other threads use the other parts; this
  // canvas itself is left alone until EndParts(). Everything listed on the
  // parts is then painted after what was listed here before BeginParts and
  // before what comes after EndParts, part after part in the order of their
  // numbers: the pixels are those of the same calls made one after the other
  // on this canvas. A canvas that cannot list in parts returns false, and
  // the caller makes its calls on this canvas alone.
  virtual bool BeginParts(int Parts) {
    (void)Parts;
    return false;
  }
  virtual TCanvas& Part(int Index) {
    (void)Index;
    return *this;
  }
  virtual void EndParts() {}

  // Leaving out what cannot be seen. SealParts(From), called between
  // BeginParts and EndParts while no part is in use, says that the parts
  // From .. Parts - 1 are complete: nothing more is listed on them. A part
  // numbered below From may then ask LineHidden(X0, Y0, X1, Y1): true only
  // when a line from (X0, Y0) to (X1, Y1) with the part's present pen would
  // leave no pixel of its own in the picture, every pixel it could set being
  // set again by what the sealed parts paint, so that leaving the line out
  // (its MoveTo and LineTo both) gives the same picture. A hidden line
  // hides every line of the same pen whose ends lie in the box its own ends
  // span. False is always a safe answer, and this canvas gives it.
  virtual void SealParts(int From) { (void)From; }
  virtual bool LineHidden(int X0, int Y0, int X1, int Y1) const {
    (void)X0, (void)Y0, (void)X1, (void)Y1;
    return false;
  }

 protected:
  TPoint FPenPos;
};

// A drawing surface: its size in pixels and the canvas that paints it.
class TImage {
 public:
  virtual ~TImage() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  virtual TCanvas& Canvas() = 0;
  // False for a surface that only gives a size (a scene stepped without a
  // picture): drawing on it would be thrown away, so it is not done at all.
  virtual bool Paints() const { return true; }
};
