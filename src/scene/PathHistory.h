#pragma once
// The recent positions of a few vertices, one row a step: what the paths are
// drawn from. A ring of rows of fixed length, so that the memory is bounded
// by the rows times the vertices followed, both capped (600 x 100 points,
// 960 KB, at the most), and a step only writes over the oldest row: nothing
// is allocated while the same vertices are followed.
#include <cstddef>
#include <vector>

#include "scene/UnitMassSpring.h"

class TPathHistory {
 public:
  explicit TPathHistory(int Steps, int MaxVertices);

  // One row: the positions of the vertices Indices (each in range of
  // Particles; beyond MaxVertices() left out). A list other than the last
  // row's starts the paths again (another scene is the caller's to tell,
  // by Clear).
  void Record(const std::vector<TParticles>& Particles, const std::vector<int>& Indices);
  // Whether a row of these vertices would go on with the rows kept.
  bool Follows(const std::vector<int>& Indices) const;
  // Forgets the newest Count rows (the scene put back that many steps); all
  // of them when Count is not less than Rows().
  void DropNewest(long long Count);
  // Forgets every row and gives the memory back.
  void Clear();

  // The vertices followed, and the rows kept of them (at most Steps()).
  const std::vector<int>& Vertices() const { return FVertices; }
  int Rows() const { return FRows; }
  // The position of the Path-th vertex followed Row rows after the oldest kept.
  const TVector& At(int Path, int Row) const {
    const int Slot = (FFirst + Row) % FSteps;
    return FPoints[std::size_t(Slot) * FVertices.size() + std::size_t(Path)];
  }

  int Steps() const { return FSteps; }
  int MaxVertices() const { return FMaxVertices; }
  // The bytes the rows take now; never more than Steps x MaxVertices points.
  std::size_t Bytes() const { return FPoints.capacity() * sizeof(TVector); }

 private:
  int FSteps;
  int FMaxVertices;
  std::vector<int> FVertices;
  std::vector<TVector> FPoints;  // FSteps rows of FVertices.size() points
  int FFirst = 0;                // the slot of the oldest row
  int FRows = 0;
};
