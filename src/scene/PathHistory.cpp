/*
 * Keeps the rows in one flat array used as a ring. Record writes after the newest row, or over the
 * oldest once the ring is full, and starts afresh when Follows finds other vertices.
 */
#include "scene/PathHistory.h"

#include <algorithm>

TPathHistory::TPathHistory(int Steps, int MaxVertices)
    : FSteps(std::max(Steps, 1)), FMaxVertices(std::max(MaxVertices, 0)) {}

void TPathHistory::Record(const std::vector<TParticles>& Particles, const std::vector<int>& Indices) {
  const std::size_t Count = std::min(Indices.size(), std::size_t(FMaxVertices));
  if (!Follows(Indices)) {
    // Other vertices: the rows kept say nothing of these.
    Clear();
    FVertices.assign(Indices.begin(), Indices.begin() + std::ptrdiff_t(Count));
    FPoints.resize(std::size_t(FSteps) * Count);
  }
  if (Count == 0) return;
  int Slot;
  if (FRows < FSteps) {
    // With 600 steps, FFirst at 5 and 598 rows left after a drop, the next row goes to slot 603 %
    // 600 = 3.
    Slot = (FFirst + FRows) % FSteps;
    ++FRows;
  } else {
    Slot = FFirst;
    FFirst = (FFirst + 1) % FSteps;
  }
  TVector* Row = FPoints.data() + std::size_t(Slot) * Count;
  for (std::size_t I = 0; I < Count; ++I) Row[I] = Particles[std::size_t(FVertices[I])].Position;
}

bool TPathHistory::Follows(const std::vector<int>& Indices) const {
  const std::size_t Count = std::min(Indices.size(), std::size_t(FMaxVertices));
  // Comparing sizes first keeps std::equal within Indices; lists differing only beyond the cap
  // count as the same.
  return Count == FVertices.size() &&
         std::equal(FVertices.begin(), FVertices.end(), Indices.begin());
}

void TPathHistory::DropNewest(long long Count) {
  if (Count <= 0) return;
  FRows = Count >= FRows ? 0 : FRows - int(Count);
  if (FRows == 0) FFirst = 0;
}

void TPathHistory::Clear() {
  FVertices.clear();
  std::vector<TVector>().swap(FPoints);
  FFirst = 0;
  FRows = 0;
}
