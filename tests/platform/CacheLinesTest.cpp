// Letting go of cache lines changes where the bytes are kept, never what
// they are: a buffer reads back the same, whatever the start and length of
// the part let go (inside a line, across lines, nothing at all).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/CacheLines.h"

TEST(CacheLines, ReleasingLinesLeavesEveryByteAsItWas) {
  std::vector<std::uint8_t> Buffer(4096 + 64);
  for (std::size_t I = 0; I < Buffer.size(); ++I) Buffer[I] = std::uint8_t(I * 131 + 7);
  const std::vector<std::uint8_t> Before = Buffer;
  const struct {
    std::size_t Offset, Bytes;
  } Parts[] = {{0, 0}, {0, 1}, {3, 60}, {63, 2}, {5, 4000}, {64, 64}, {1, Buffer.size() - 1}};
  for (const auto& Part : Parts) {
    ReleaseCacheLines(Buffer.data() + Part.Offset, Part.Bytes);
    ASSERT_EQ(Buffer, Before) << "offset " << Part.Offset << ", " << Part.Bytes << " bytes";
  }
}
