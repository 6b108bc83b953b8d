#pragma once
// The points of a line to be drawn across a few hundred pixel columns, cut
// down to what the drawing can show: in each column, the lowest and the
// highest point, in their time order, plus the line's first and last point.
// A line through these covers in every column the same heights as the line
// through all the points, and a chart lays out and strokes at most about two
// points per column, however many seconds it shows.
#include <QList>
#include <QPointF>

// Points sorted by x, from First on, over Span (> 0) spread on Columns (> 0)
// columns; points before First or past First + Span go to the edge columns.
QList<QPointF> ColumnExtremes(const QList<QPointF>& Points, double First, double Span, int Columns);
