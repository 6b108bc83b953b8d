/*
 * Groups the sorted points into runs that share a column, in one pass, and returns a list of at
 * most 2 * Columns + 2 points unchanged.
 */
#include "window/plot/ColumnExtremes.h"

#include <algorithm>

QList<QPointF> ColumnExtremes(const QList<QPointF>& Points, double First, double Span, int Columns) {
  if (Points.size() <= 2 * qsizetype(Columns) + 2) return Points;
  QList<QPointF> Kept;
  Kept.reserve(2 * Columns + 2);
  const auto ColumnOf = [&](const QPointF& Point) {
    // With First 0, Span 5 and 500 columns, x = 1.234 gives column 123, and x = 5 gives 500,
    // clamped to 499.
    return std::clamp(int((Point.x() - First) / Span * Columns), 0, Columns - 1);
  };
  qsizetype Begin = 0;
  while (Begin < Points.size()) {
    // One column's run of points: its lowest and highest, first and last.
    const int Column = ColumnOf(Points[Begin]);
    qsizetype End = Begin + 1, Low = Begin, High = Begin;
    for (; End < Points.size() && ColumnOf(Points[End]) == Column; ++End) {
      if (Points[End].y() < Points[Low].y()) Low = End;
      if (Points[End].y() > Points[High].y()) High = End;
    }
    // Low 7 and High 4 in a middle run give 4, 4, 7, 7; repeats are dropped, leaving 4 and 7.
    qsizetype Picks[4] = {Begin, std::min(Low, High), std::max(Low, High), End - 1};
    if (Begin != 0) Picks[0] = Picks[1];
    if (End != Points.size()) Picks[3] = Picks[2];
    for (int I = 0; I < 4; ++I)
      if (I == 0 || Picks[I] != Picks[I - 1]) Kept.append(Points[Picks[I]]);
    Begin = End;
  }
  return Kept;
}
