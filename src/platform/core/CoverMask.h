#pragma once
// One bit a pixel of an image: which pixels are certain to be painted over.
// A picture whose later primitives are opaque (every pixel they touch gets
// their colour, nothing shows through) can leave out an earlier primitive
// all of whose pixels they set again: the picture is the same. The mask
// holds the pixels set by the later ones; an earlier primitive asks whether
// a box around all of its pixels is covered.
//
// Rows are 64-bit words, lowest bit first, with a spare word after each
// row, so that a run of up to Narrow pixels is one or two aligned words
// wherever it starts (aligned, so that a run read or written right after a
// neighbouring one takes the word just stored).
#include <cstddef>
#include <cstdint>
#include <vector>

class TCoverMask {
 public:
  // An image of Width x Height pixels (both may be 0); the bits of the new
  // size are undefined until the rows are cleared.
  void Resize(int Width, int Height);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // Clears rows Top .. Bottom - 1 (clipped to the image).
  void ClearRows(int Top, int Bottom);
  // Sets rows Top .. Bottom - 1 (clipped to the image) to the union of the
  // same rows of Masks, masks of this size (others are left out): a pixel
  // is marked when one of them has it marked. Rows may be united by
  // different threads at the same time, each row by one thread.
  void UniteRows(const std::vector<TCoverMask>& Masks, int Top, int Bottom);

  // Marks pixels X1 .. X2 - 1 of row Y (clipped to the image; a row outside
  // it marks nothing). Rows may be marked by different threads at the same
  // time, each row by one thread.
  void Mark(long long Y, long long X1, long long X2) { MarkBox(X1, Y, X2, Y + 1); }
  // Marks the box [X1, X2) x [Y1, Y2), clipped.
  void MarkBox(long long X1, long long Y1, long long X2, long long Y2);

  // Whether every pixel of the box [X1, X2) x [Y1, Y2) that lies in the
  // image is marked; true for a box with no pixel in the image. A box of at
  // most Narrow columns wholly in the image, as most are asked about, is
  // answered here, a word or two a row.
  static constexpr int Narrow = 56;
  bool Covers(long long X1, long long Y1, long long X2, long long Y2) const {
    if (X1 >= 0 && Y1 >= 0 && X2 <= FWidth && Y2 <= FHeight && X1 < X2 && X2 - X1 <= Narrow)
      return CoversNarrow(int(X1), int(Y1), int(X2), int(Y2));
    return CoversClipped(X1, Y1, X2, Y2);
  }

  // Marks the runs of a shape whose box starts at column L (L >= 0, the box
  // at most Narrow wide and within the image), row Y1 + K from the bits of
  // Bits(K) (bit I: column L + I) for K in 0 .. Y2 - Y1 - 1: one word a
  // row, at a place and shift that stay the same down the shape.
  template <typename TBits>
  void MarkShape(int L, int Y1, int Y2, TBits&& Bits) {
    // The stride in a local: the stores could otherwise change it, for all
    // the compiler knows, and it would be read again after each.
    const std::size_t Stride = FStride;
    std::uint64_t* Word = FWords.data() + Stride * std::size_t(Y1) + (L >> 6);
    const int Shift = L & 63;
    for (int K = 0; K < Y2 - Y1; ++K, Word += Stride) {
      const std::uint64_t Row = Bits(K);
      Word[0] |= Row << Shift;
      if (const std::uint64_t High = Above(Row, Shift)) Word[1] |= High;
    }
  }
  // Whether every pixel of such a shape (as MarkShape takes it) is marked.
  template <typename TBits>
  bool CoversShape(int L, int Y1, int Y2, TBits&& Bits) const {
    const std::size_t Stride = FStride;
    const std::uint64_t* Word = FWords.data() + Stride * std::size_t(Y1) + (L >> 6);
    const int Shift = L & 63;
    // The rows taken together, without a branch each, as in CoversNarrow.
    std::uint64_t Missing = 0;
    for (int K = 0; K < Y2 - Y1; ++K, Word += Stride)
      Missing |= Bits(K) & ~((Word[0] >> Shift) | Below(Word[1], Shift));
    return Missing == 0;
  }

 private:
  static std::uint64_t LowBits(long long Count) { return (std::uint64_t(1) << Count) - 1; }
  // Of Bits moved up by Shift (0 .. 63), what passes into the next word.
  static std::uint64_t Above(std::uint64_t Bits, int Shift) { return (Bits >> 1) >> (63 - Shift); }
  // The low bits of the next word, placed above a word moved down by Shift.
  static std::uint64_t Below(std::uint64_t Next, int Shift) { return (Next << 1) << (63 - Shift); }

  // Runs and boxes of 1 to Narrow columns wholly in the image.
  void MarkNarrowBox(int X1, int Y1, int X2, int Y2) {
    const std::size_t Stride = FStride;
    const std::uint64_t Bits = LowBits(X2 - X1);
    const int Shift = X1 & 63;
    // The next word only when the run reaches into it: two words read and
    // written as one 16-byte access would often half overlap the store of
    // the run just before, which the processor cannot pass on to the load.
    const std::uint64_t Low = Bits << Shift, High = Above(Bits, Shift);
    std::uint64_t* Word = FWords.data() + Stride * std::size_t(Y1) + (X1 >> 6);
    for (int Y = Y1; Y < Y2; ++Y, Word += Stride) {
      Word[0] |= Low;
      if (High != 0) Word[1] |= High;
    }
  }
  bool CoversNarrow(int X1, int Y1, int X2, int Y2) const {
    const std::uint64_t Want = LowBits(X2 - X1);
    const int Shift = X1 & 63;
    const std::uint64_t* Word = FWords.data() + FStride * std::size_t(Y1) + (X1 >> 6);
    // The rows taken together, without a branch each: most boxes asked
    // about are covered.
    std::uint64_t All = Want;
    for (int Y = Y1; Y < Y2; ++Y, Word += FStride) All &= (Word[0] >> Shift) | Below(Word[1], Shift);
    return All == Want;
  }
  // Covers for any box: clipped, then a Narrow piece of columns at a time.
  bool CoversClipped(long long X1, long long Y1, long long X2, long long Y2) const;

  int FWidth = 0, FHeight = 0;
  std::size_t FStride = 0;  // words a row
  std::vector<std::uint64_t> FWords;
};
