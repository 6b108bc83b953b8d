#pragma once
// Exact integer raster geometry on a plain 32-bit pixel buffer: filled boxes,
// ellipse rows, segment clipping and wide flat-capped lines. No toolkit here;
// the canvas hands in the pixels of its image.
//
// Every primitive works out its shape against the whole image and then writes
// only the rows of the band [RowBegin, RowEnd) of the buffer, so a picture
// drawn band by band (in any order, by any number of threads) has exactly the
// pixels of one drawn at once.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Colors.h"

// Runs of at least this many pixels are set by the C library (SetPixels).
constexpr long long LongRun = 64;

// The pixels of an image, 0xFFRRGGBB each, and the band of rows that may be written.
struct TPixels {
  std::uint32_t* Bits = nullptr;
  std::ptrdiff_t Stride = 0;  // in pixels
  int Width = 0, Height = 0;
  int RowBegin = 0, RowEnd = 0;  // the rows written: RowBegin .. RowEnd - 1
  std::uint32_t* Row(long long Y) const { return Bits + Y * Stride; }
  bool Empty() const { return Width <= 0 || RowBegin >= RowEnd; }
};

// The pixel of an opaque colour in a 32-bit RGB image: 0xFFRRGGBB.
constexpr std::uint32_t PixelOf(TColor Color) {
  return 0xFF000000u | (std::uint32_t(GetRValue(Color)) << 16) | (std::uint32_t(GetGValue(Color)) << 8) |
         std::uint32_t(GetBValue(Color));
}

// Sets Count pixels from First on (none when Count <= 0). The runs drawn
// are mostly a few pixels long (a disk's row, a line's span, a glyph's
// stroke): four pixels a store, the last store overlapping the one before,
// rather than a loop that first works out how to align itself. A long run
// (the background, rows of a large box) goes to the C library's fill of
// 32-bit units, which aligns its stores and uses the widest the processor
// has; the speed of a loop of our own over a whole picture changed by a
// tenth with where the linker happened to place it.
inline void SetPixels(std::uint32_t* First, long long Count, std::uint32_t Pixel) {
  if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
    if (Count >= LongRun) {
      std::wmemset(reinterpret_cast<wchar_t*>(First), static_cast<wchar_t>(Pixel), std::size_t(Count));
      return;
    }
  }
#if defined(__SSE2__)
  if (Count >= 4) {
    const __m128i Four = _mm_set1_epi32(int(Pixel));
    std::uint32_t* const LastFour = First + Count - 4;
    for (std::uint32_t* At = First; At < LastFour; At += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(At), Four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(LastFour), Four);
    return;
  }
  for (long long I = 0; I < Count; ++I) First[I] = Pixel;
#else
  if (Count > 0) std::fill(First, First + Count, Pixel);
#endif
}

// Sets pixels X1 .. X2 - 1 of Row, clipped to [0, Width).
inline void FillRow(std::uint32_t* Row, long long X1, long long X2, int Width, std::uint32_t Pixel) {
  if (X1 < 0) X1 = 0;
  if (X2 > Width) X2 = Width;
  SetPixels(Row + X1, X2 - X1, Pixel);
}

// Fills [X1, X2) x [Y1, Y2), any part of it outside the image or the band left out.
void FillBox(const TPixels& Pixels, long long X1, long long Y1, long long X2, long long Y2,
             std::uint32_t Pixel);

// A run of pixels X1 .. X2 - 1 of row Y, relative to some origin.
struct TPixelRun {
  int Y, X1, X2;
};

// Sets the pixels of Runs placed with their origin at (X, Y). The runs are
// in the order of their rows (Y not decreasing).
void FillRuns(const TPixels& Pixels, long long X, long long Y, const std::vector<TPixelRun>& Runs,
              std::uint32_t Pixel);

// A rectangle whose outline, P pixels wide, lies inside the box [L, R) x [T, B)
// (L < R, T < B) and whose inside is the rest.
void FillFramedBox(const TPixels& Pixels, long long L, long long T, long long R, long long B, long long P,
                   std::uint32_t PenPixel, std::uint32_t BrushPixel);

// Half-width, in half pixels, of the row of an ellipse: the largest U >= 0
// with U of the parity of W + 1 and U^2 H^2 + V^2 W^2 <= W^2 H^2, or -1 when
// there is none. W and H are the box size (both > 0); V = 2 j + 1 - (Y1 + Y2)
// is twice the distance of the centre of row j from the centre of the box,
// so the pixels i of the row with |2 i + 1 - (X1 + X2)| <= U are inside.
long long HalfSpan(long long V, long long W, long long H);

// The ellipses of boxes: the pixels whose centres lie inside the ellipse
// inscribed in the box, outlined with a pen P wide (the inside being the
// ellipse of the box shrunk by P on every side). The rows of the small box
// sizes the program draws are worked out once and cached.
class TEllipseRaster {
 public:
  // One row as pixel offsets from the left edge of its box: the outline from
  // A to Z, the inside from C to D (all inclusive). A > Z for a row with no
  // pixels, C > D for a row with no inside.
  struct TRow {
    int A, Z, C, D;
  };
  using TRows = std::vector<TRow>;  // one per row of the box

  // The kept rows of a W x H box outlined P wide, made on first use; null for
  // a box too large to keep. They stay until Trim() or Clear().
  const TRows* RowsOf(long long W, long long H, long long P);
  // The kept rows of that box if they are made already, else null. Changes
  // nothing, so threads may ask at the same time while nobody calls RowsOf,
  // Trim or Clear.
  const TRows* Find(long long W, long long H, long long P) const;

  // Draws the ellipse of [L, R) x [T, B) (L < R, T < B) from its kept rows,
  // or row by row when Kept is null. The inside is left to the outline
  // colour when it has none or when both colours are the same.
  static void Draw(const TPixels& Pixels, long long L, long long T, long long R, long long B, long long P,
                   const TRows* Kept, std::uint32_t PenPixel, std::uint32_t BrushPixel);
  void Draw(const TPixels& Pixels, long long L, long long T, long long R, long long B, long long P,
            std::uint32_t PenPixel, std::uint32_t BrushPixel) {
    Draw(Pixels, L, T, R, B, P, RowsOf(R - L, B - T, P), PenPixel, BrushPixel);
  }
  // Forgets every kept size once there are many; nothing drawn changes.
  void Trim();
  // Forgets the kept rows; nothing drawn changes.
  void Clear();
  // Counts the times kept rows were forgotten: rows' address stays theirs
  // while it does not change.
  std::uint64_t Generation() const { return FGeneration; }

 private:
  std::unordered_map<std::uint64_t, std::unique_ptr<TRows>> FRows;
  std::uint64_t FGeneration = 0;
  std::uint64_t FLastKey[2] = {0, 0};
  const TRows* FLast[2] = {nullptr, nullptr};
};

// Liang-Barsky: clips the segment (X0, Y0)-(X1, Y1) to the box; false when
// nothing of it is inside.
bool ClipSegment(double& X0, double& Y0, double& X1, double& Y1, double Left, double Top, double Right,
                 double Bottom);

// The box [L, R) x [T, B) that holds every pixel WideLine may set for the
// segment A-B and a pen PenWidth wide: the segment's box grown by the pen
// width on every side (the corners lie within half the width of the ends,
// and a pixel is set only where its centre is inside them).
struct TPixelBox {
  long long L, T, R, B;
};
inline TPixelBox WideLineBounds(double AX, double AY, double BX, double BY, double PenWidth) {
  return {(long long)std::floor(std::min(AX, BX) - PenWidth), (long long)std::floor(std::min(AY, BY) - PenWidth),
          (long long)std::ceil(std::max(AX, BX) + PenWidth), (long long)std::ceil(std::max(AY, BY) + PenWidth)};
}
// The same for ends on whole pixels.
inline TPixelBox WideLineBounds(int AX, int AY, int BX, int BY, int PenWidth) {
  return {(long long)std::min(AX, BX) - PenWidth, (long long)std::min(AY, BY) - PenWidth,
          (long long)std::max(AX, BX) + PenWidth, (long long)std::max(AY, BY) + PenWidth};
}

// A solid line PenWidth (> 1) pixels wide with flat ends, centred on the
// segment A-B, with the pixels Qt's raster engine gives the same segment
// without antialiasing: the same double arithmetic, 26.6 snapping of the
// corners and 16.16 fixed-point edge walk, clipped to the image the same way.
// Coordinates must be near the image (the canvas clips the segment first).
void WideLine(const TPixels& Pixels, double AX, double AY, double BX, double BY, double PenWidth,
              std::uint32_t Pixel);
