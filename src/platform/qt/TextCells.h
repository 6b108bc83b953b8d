#pragma once
// Texts as the canvas paints them (a glyph cache): each text is rendered once
// into a scratch image and kept as the size of its cell and the runs of its
// black pixels, which are then copied into place. The glyphs are one-bit (the
// font is not antialiased), so they look the same on any cell.
#include <QFont>
#include <QFontMetrics>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Raster.h"

// Sets up a painter for text the canvas way: no antialiasing, the given font.
class QPainter;
void PrepareTextPainter(QPainter& Painter, const QFont& Font);

class TTextCells {
 public:
  struct TCell {
    int Width = 0, Height = 0;
    bool Kept = false;              // false: the glyphs must be drawn by a painter every time
    std::vector<TPixelRun> Runs;    // relative to the top-left corner of the cell
    int InkTop = 0, InkBottom = 0;  // the rows of the runs: InkTop .. InkBottom - 1
    int InkLeft = 0, InkRight = 0;  // and their columns: InkLeft .. InkRight - 1
  };

  // The cell of Text in Font, measured with Metrics, for an image of the
  // given resolution (dots per metre). It stays until Trim() or Clear(), or
  // until a cell for another resolution is asked for.
  const TCell& CellOf(const std::string& Text, const QFont& Font, const QFontMetrics& Metrics, int DpmX,
                      int DpmY);
  // The kept cell of Text if it is made already for that resolution, else
  // null. Changes nothing, so threads may ask at the same time while nobody
  // calls CellOf, Trim or Clear.
  const TCell* Find(const std::string& Text, int DpmX, int DpmY) const {
    if (DpmX != FDpmX || DpmY != FDpmY) return nullptr;
    const auto Found = FCells.find(Text);
    return Found == FCells.end() ? nullptr : &Found->second;
  }
  // Whether the kept cells were made for that resolution (or there are none).
  bool MadeFor(int DpmX, int DpmY) const { return FCells.empty() || (DpmX == FDpmX && DpmY == FDpmY); }
  // Forgets every kept text once there are many.
  void Trim();
  // Forgets the kept texts; they are made again on next use.
  void Clear() {
    FCells.clear();
    ++FGeneration;
  }
  // Counts the times kept cells were forgotten: a cell's address stays
  // that cell's while it does not change.
  std::uint64_t Generation() const { return FGeneration; }

 private:
  std::unordered_map<std::string, TCell> FCells;  // made at FDpmX x FDpmY
  int FDpmX = 0, FDpmY = 0;
  std::uint64_t FGeneration = 0;
};
