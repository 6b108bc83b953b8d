/*
 * Clips boxes and row ranges to the image, then works on whole words. Resize comes first, then
 * ClearRows or UniteRows, which give the rows defined bits. After that MarkBox adds to them and
 * CoversClipped reads them, both in pieces of at most Narrow columns.
 */
#include "platform/core/CoverMask.h"

#include <algorithm>

void TCoverMask::Resize(int Width, int Height) {
  FWidth = std::max(Width, 0);
  FHeight = std::max(Height, 0);
  // A width of 100 takes 2 words and the spare, 3 in all; CoversNarrow reads Word[1] even from a
  // row's last pixels.
  FStride = (std::size_t(FWidth) + 63) / 64 + 1;
  FWords.resize(FStride * std::size_t(FHeight));
}

void TCoverMask::ClearRows(int Top, int Bottom) {
  Top = std::max(Top, 0);
  Bottom = std::min(Bottom, FHeight);
  if (Top < Bottom)
    std::fill(FWords.begin() + std::ptrdiff_t(FStride * std::size_t(Top)),
              FWords.begin() + std::ptrdiff_t(FStride * std::size_t(Bottom)), 0);
}

void TCoverMask::UniteRows(const std::vector<TCoverMask>& Masks, int Top, int Bottom) {
  Top = std::max(Top, 0);
  Bottom = std::min(Bottom, FHeight);
  if (Top >= Bottom) return;
  const std::size_t First = FStride * std::size_t(Top), Last = FStride * std::size_t(Bottom);
  std::fill(FWords.begin() + std::ptrdiff_t(First), FWords.begin() + std::ptrdiff_t(Last), 0);
  for (const TCoverMask& Mask : Masks) {
    // Equal sizes mean equal strides, so one word index stands for the same pixels in both masks.
    if (Mask.FWidth != FWidth || Mask.FHeight != FHeight) continue;
    const std::uint64_t* From = Mask.FWords.data();
    for (std::size_t Word = First; Word < Last; ++Word) FWords[Word] |= From[Word];
  }
}

void TCoverMask::MarkBox(long long X1, long long Y1, long long X2, long long Y2) {
  X1 = std::max(X1, 0LL);
  X2 = std::min(X2, (long long)FWidth);
  Y1 = std::max(Y1, 0LL);
  Y2 = std::min(Y2, (long long)FHeight);
  for (long long At = X1; At < X2; At += Narrow)
    MarkNarrowBox(int(At), int(Y1), int(std::min(X2, At + Narrow)), int(Y2));
}

bool TCoverMask::CoversClipped(long long X1, long long Y1, long long X2, long long Y2) const {
  X1 = std::max(X1, 0LL);
  X2 = std::min(X2, (long long)FWidth);
  Y1 = std::max(Y1, 0LL);
  Y2 = std::min(Y2, (long long)FHeight);
  if (X1 >= X2 || Y1 >= Y2) return true;
  // Columns 0 to 129 are asked as [0, 56), [56, 112) and [112, 130).
  for (long long At = X1; At < X2; At += Narrow)
    if (!CoversNarrow(int(At), int(Y1), int(std::min(X2, At + Narrow)), int(Y2))) return false;
  return true;
}
