/*
 * Drawing calls become TCanvasCall entries in Calls, in the order they are made, and Replay turns
 * a range of such entries back into calls on another canvas. The drawing methods get their entry
 * from Record, which copies the current pen and brush, and add their coordinates. Between
 * BeginParts and EndParts drawing can go to separate part canvases, whose entries reach Calls at
 * EndParts.
 */
#include "support/RecordingCanvas.h"

TCanvasCall TRecordingCanvas::Record(TCanvasCall::TKind Kind) const {
  TCanvasCall Call;
  Call.Kind = Kind;
  Call.Pen = Pen;
  Call.Brush = Brush;
  return Call;
}

void TRecordingCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  TCanvasCall Call = Record(TCanvasCall::Rectangle);
  Call.X1 = X1, Call.Y1 = Y1, Call.X2 = X2, Call.Y2 = Y2;
  Calls.push_back(Call);
}

void TRecordingCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  TCanvasCall Call = Record(TCanvasCall::Ellipse);
  Call.X1 = X1, Call.Y1 = Y1, Call.X2 = X2, Call.Y2 = Y2;
  Calls.push_back(Call);
}

void TRecordingCanvas::MoveTo(int X, int Y) {
  TCanvas::MoveTo(X, Y);
  TCanvasCall Call = Record(TCanvasCall::MoveTo);
  Call.X1 = X, Call.Y1 = Y;
  Calls.push_back(Call);
}

void TRecordingCanvas::LineTo(int X, int Y) {
  TCanvasCall Call = Record(TCanvasCall::LineTo);
  // The start is stored with the line, so the entry can be replayed without the calls before it.
  Call.X1 = FPenPos.X, Call.Y1 = FPenPos.Y, Call.X2 = X, Call.Y2 = Y;
  Calls.push_back(Call);
  FPenPos = {X, Y};
}

void TRecordingCanvas::TextOut(int X, int Y, const std::string& Text) {
  TCanvasCall Call = Record(TCanvasCall::TextOut);
  Call.X1 = X, Call.Y1 = Y, Call.Text = Text;
  Calls.push_back(Call);
}

std::vector<TCanvasCall> TRecordingCanvas::Of(TCanvasCall::TKind Kind) const {
  std::vector<TCanvasCall> Result;
  for (const TCanvasCall& Call : Calls)
    if (Call.Kind == Kind) Result.push_back(Call);
  return Result;
}

bool TRecordingCanvas::BeginParts(int Parts) {
  // A second BeginParts before EndParts is refused, as FParts is still filled. The parts keep
  // ListsInParts false, so a part cannot be divided again.
  if (!ListsInParts || Parts < 1 || !FParts.empty()) return false;
  FParts.resize(std::size_t(Parts));
  for (TRecordingCanvas& Part : FParts) {
    Part.Pen = Pen;
    Part.Brush = Brush;
    Part.FPenPos = FPenPos;
  }
  return true;
}

void TRecordingCanvas::EndParts() {
  for (const TRecordingCanvas& Part : FParts) Calls.insert(Calls.end(), Part.Calls.begin(), Part.Calls.end());
  FParts.clear();
}

void Replay(const std::vector<TCanvasCall>& Calls, std::size_t First, std::size_t Last, TCanvas& Canvas) {
  for (std::size_t I = First; I < Last; ++I) {
    const TCanvasCall& C = Calls[I];
    Canvas.Pen = C.Pen;
    Canvas.Brush = C.Brush;
    switch (C.Kind) {
      case TCanvasCall::Rectangle:
        Canvas.Rectangle(C.X1, C.Y1, C.X2, C.Y2);
        break;
      case TCanvasCall::Ellipse:
        Canvas.Ellipse(C.X1, C.Y1, C.X2, C.Y2);
        break;
      case TCanvasCall::MoveTo:
        Canvas.MoveTo(C.X1, C.Y1);
        break;
      case TCanvasCall::LineTo:
        // Moving first makes the line independent of where the pen of Canvas stands, as when First
        // falls inside a run of joined lines.
        Canvas.MoveTo(C.X1, C.Y1);
        Canvas.LineTo(C.X2, C.Y2);
        break;
      case TCanvasCall::TextOut:
        Canvas.TextOut(C.X1, C.Y1, C.Text);
        break;
    }
  }
}
