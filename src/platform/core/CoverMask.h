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

  // Marks pixels X1 .. X2 - 1 of row Y (clipped to the image; a row outside
  // it marks nothing). Rows may be marked by different threads at the same
  // time, each row by one thread.
  void Mark(long long Y, long long X1, long long X2);
  // Marks the box [X1, X2) x [Y1, Y2), clipped.
  void MarkBox(long long X1, long long Y1, long long X2, long long Y2);

  // Whether every pixel of the box [X1, X2) x [Y1, Y2) that lies in the
  // image is marked; true for a box with no pixel in the image.
  bool Covers(long long X1, long long Y1, long long X2, long long Y2) const;

  // The runs and boxes of 1 to Narrow pixels a row that lie wholly in the
  // image, as most do, on the rows of a TRows (which the compiler keeps in
  // registers, where the mask's own fields would be read again after every
  // store).
  static constexpr int Narrow = 56;
  struct TRows {
    std::uint64_t* Words;
    std::size_t Stride;
    void MarkNarrow(int Y, int X1, int X2) const {
      std::uint64_t* Word = Words + Stride * std::size_t(Y) + (X1 >> 6);
      const int Shift = X1 & 63;
      const std::uint64_t Bits = LowBits(X2 - X1);
      // The next word only when the run reaches into it: two words read and
      // written as one 16-byte access would often half overlap the store of
      // the run just before, which the processor cannot pass on to the load.
      Word[0] |= Bits << Shift;
      if (const std::uint64_t High = Above(Bits, Shift)) Word[1] |= High;
    }
    bool CoversNarrow(int X1, int Y1, int X2, int Y2) const {
      const std::uint64_t Want = LowBits(X2 - X1);
      const int Shift = X1 & 63;
      const std::uint64_t* Word = Words + Stride * std::size_t(Y1) + (X1 >> 6);
      // The rows taken together, without a branch each: most boxes asked
      // about are covered.
      std::uint64_t All = Want;
      for (int Y = Y1; Y < Y2; ++Y, Word += Stride) All &= (Word[0] >> Shift) | Below(Word[1], Shift);
      return All == Want;
    }
    void MarkNarrowBox(int X1, int Y1, int X2, int Y2) const {
      const std::uint64_t Bits = LowBits(X2 - X1);
      const int Shift = X1 & 63;
      const std::uint64_t Low = Bits << Shift, High = Above(Bits, Shift);
      std::uint64_t* Word = Words + Stride * std::size_t(Y1) + (X1 >> 6);
      for (int Y = Y1; Y < Y2; ++Y, Word += Stride) {
        Word[0] |= Low;
        if (High != 0) Word[1] |= High;
      }
    }
  };
  // Marks the runs of a shape whose box starts at column L (L >= 0, the box
  // at most Narrow wide and within the image), row Y1 + K from the bits of
  // Bits(K) (bit I: column L + I) for K in 0 .. Y2 - Y1 - 1: one word a
  // row, at a place and shift that stay the same down the shape.
  template <typename TBits>
  void MarkShape(int L, int Y1, int Y2, TBits&& Bits) {
    std::uint64_t* Word = FWords.data() + FStride * std::size_t(Y1) + (L >> 6);
    const int Shift = L & 63;
    for (int K = 0; K < Y2 - Y1; ++K, Word += FStride) {
      const std::uint64_t Row = Bits(K);
      Word[0] |= Row << Shift;
      if (const std::uint64_t High = (Row >> 1) >> (63 - Shift)) Word[1] |= High;
    }
  }

  TRows Rows() { return {FWords.data(), FStride}; }
  TRows Rows() const { return {const_cast<std::uint64_t*>(FWords.data()), FStride}; }

 private:
  static std::uint64_t LowBits(long long Count) { return (std::uint64_t(1) << Count) - 1; }
  // Of Bits moved up by Shift (0 .. 63), what passes into the next word.
  static std::uint64_t Above(std::uint64_t Bits, int Shift) { return (Bits >> 1) >> (63 - Shift); }
  // The low bits of the next word, placed above a word moved down by Shift.
  static std::uint64_t Below(std::uint64_t Next, int Shift) { return (Next << 1) << (63 - Shift); }

  int FWidth = 0, FHeight = 0;
  std::size_t FStride = 0;  // words a row
  std::vector<std::uint64_t> FWords;
};
