/*
 * Turns a text into horizontal runs of black pixels that can be copied without painting it again.
 * CellOf looks the text up, and on a miss measures it, paints it twice, compares the two paintings
 * and stores the result, even when that is only a size. The cells share one map keyed by the text
 * alone, so a caller that changes the font must call Clear first.
 */
#include "platform/qt/TextCells.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>

namespace {

// Kept texts; past this the cache starts over.
constexpr std::size_t MaxTexts = 4096;
// Texts whose scratch image would be larger than this are left to the painter.
constexpr int MaxTextScratch = 4096;

}  // namespace

// The pen is left to the caller; CellOf sets its own black one.
void PrepareTextPainter(QPainter& Painter, const QFont& Font) {
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setRenderHint(QPainter::TextAntialiasing, false);
  Painter.setFont(Font);
}

// CellOf does not call this itself: clearing destroys the cells that callers may still hold
// references to.
void TTextCells::Trim() {
  if (FCells.size() >= MaxTexts) Clear();
}

// The runs are found by painting the text on two different backgrounds in a
// scratch image of the image's resolution, with room around the cell for
// glyphs that stick out of it; a text whose glyphs blend, or reach the edge of
// the room, is not kept.
const TTextCells::TCell& TTextCells::CellOf(const std::string& Text, const QFont& Font,
                                            const QFontMetrics& Metrics, int DpmX, int DpmY) {
  // Runs fit one resolution only, so a change drops all cells and ends the references handed out
  // earlier.
  if (DpmX != FDpmX || DpmY != FDpmY) {
    Clear();
    FDpmX = DpmX;
    FDpmY = DpmY;
  }
  auto Found = FCells.find(Text);
  if (Found != FCells.end()) return Found->second;

  const QString String = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
  TCell Cell;
  Cell.Width = Metrics.horizontalAdvance(String);
  Cell.Height = Metrics.height();
  const int Ascent = Metrics.ascent();
  // Metrics measures from the baseline; moving down by the ascent makes the box relative to the
  // cell's top-left corner.
  const QRect Ink = Metrics.boundingRect(String).translated(0, Ascent);
  const int Room = Cell.Height + 4;
  // With Width 10, Room 20 and ink in columns 1 to 9, Left is -20 and Right is 30, so the scratch
  // image is 50 wide and the text starts at its column 20.
  const long long Left = std::min(0, Ink.left()) - Room, Top = std::min(0, Ink.top()) - Room;
  const long long Right = std::max(Cell.Width, Ink.right() + 1) + Room;
  const long long Bottom = std::max(Cell.Height, Ink.bottom() + 1) + Room;
  if (Right - Left <= MaxTextScratch && Bottom - Top <= MaxTextScratch) {
    const int ScratchW = int(Right - Left), ScratchH = int(Bottom - Top);
    QImage Scratch(ScratchW, ScratchH, QImage::Format_RGB32);
    Scratch.setDotsPerMeterX(DpmX);
    Scratch.setDotsPerMeterY(DpmY);
    const std::uint32_t Black = PixelOf(clBlack);
    // A white glyph pixel would go unnoticed on white alone; the second colour shows it.
    const std::uint32_t Backgrounds[2] = {PixelOf(clWhite), PixelOf(RGB(32, 96, 160))};
    std::vector<bool> Ink0;  // the pixels the first painting changed
    bool Sound = true;
    for (int K = 0; K < 2 && Sound; ++K) {
      Scratch.fill(Backgrounds[K]);
      {
        // The painter's scope ends before the pixels are read, so the painting is finished by
        // then.
        QPainter ScratchPainter(&Scratch);
        PrepareTextPainter(ScratchPainter, Font);
        ScratchPainter.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        ScratchPainter.drawText(QPoint(int(-Left), int(-Top) + Ascent), String);
      }
      if (K == 0) Ink0.assign(std::size_t(ScratchW) * std::size_t(ScratchH), false);
      for (int Y = 0; Y < ScratchH && Sound; ++Y) {
        const auto* Row = reinterpret_cast<const std::uint32_t*>(Scratch.constScanLine(Y));
        for (int X = 0; X < ScratchW; ++X) {
          const bool Changed = Row[X] != Backgrounds[K];
          const std::size_t Index = std::size_t(Y) * std::size_t(ScratchW) + std::size_t(X);
          // A changed pixel that is not pure black depends on its background, and one on the
          // border may mean the glyph was cut off.
          if (Changed && (Row[X] != Black || X == 0 || Y == 0 || X == ScratchW - 1 || Y == ScratchH - 1)) {
            Sound = false;
            break;
          }
          if (K == 0)
            Ink0[Index] = Changed;
          else if (Ink0[Index] != Changed) {
            Sound = false;
            break;
          }
        }
      }
    }
    if (Sound) {
      for (int Y = 0; Y < ScratchH; ++Y)
        for (int X = 0; X < ScratchW;) {
          if (!Ink0[std::size_t(Y) * std::size_t(ScratchW) + std::size_t(X)]) {
            ++X;
            continue;
          }
          const int Start = X;
          while (X < ScratchW && Ink0[std::size_t(Y) * std::size_t(ScratchW) + std::size_t(X)]) ++X;
          // Back to cell coordinates, with X2 exclusive: scratch columns 21 to 29 with Left -20
          // become X1 1, X2 10.
          Cell.Runs.push_back({int(Y + Top), int(Start + Left), int(X + Left)});
        }
      if (!Cell.Runs.empty()) {
        // Runs were added row by row, so the first and last give the rows; the columns need the
        // whole list.
        Cell.InkTop = Cell.Runs.front().Y;
        Cell.InkBottom = Cell.Runs.back().Y + 1;
        Cell.InkLeft = Cell.Runs.front().X1;
        Cell.InkRight = Cell.Runs.front().X2;
        for (const TPixelRun& Run : Cell.Runs) {
          Cell.InkLeft = std::min(Cell.InkLeft, Run.X1);
          Cell.InkRight = std::max(Cell.InkRight, Run.X2);
        }
      }
      // Also reached by a text without ink, such as spaces: it is kept with no runs.
      Cell.Kept = true;
    }
  }
  // Unkept cells are stored too, so the trial painting is not repeated; later insertions leave the
  // reference valid.
  return FCells.emplace(Text, std::move(Cell)).first->second;
}
