#pragma once
// A canvas and an image for tests: every primitive is recorded with the pen
// and brush in force when it was called, and no pixel is painted.
#include <string>
#include <vector>

#include "platform/core/Canvas.h"

struct TCanvasCall {
  enum TKind { Rectangle, Ellipse, MoveTo, LineTo, TextOut };
  TKind Kind;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // MoveTo/TextOut: (X1, Y1); LineTo: from (X1, Y1) to (X2, Y2)
  std::string Text;
  TPen Pen;
  TBrush Brush;
};

class TRecordingCanvas : public TCanvas {
 public:
  std::vector<TCanvasCall> Calls;

  // Whether it takes calls in parts (BeginParts): each part records on its
  // own, and EndParts puts the parts' calls after Calls, in order.
  bool ListsInParts = false;
  bool BeginParts(int Parts) override;
  TCanvas& Part(int Index) override { return FParts.at(std::size_t(Index)); }
  void EndParts() override;

  void Rectangle(int X1, int Y1, int X2, int Y2) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void MoveTo(int X, int Y) override;
  void LineTo(int X, int Y) override;
  void TextOut(int X, int Y, const std::string& Text) override;

  // The calls of one kind, in order.
  std::vector<TCanvasCall> Of(TCanvasCall::TKind Kind) const;

 private:
  TCanvasCall Record(TCanvasCall::TKind Kind) const;
  std::vector<TRecordingCanvas> FParts;
};

// Makes the calls First .. Last - 1 on Canvas, each with its pen and brush
// (a LineTo from its own start).
void Replay(const std::vector<TCanvasCall>& Calls, std::size_t First, std::size_t Last, TCanvas& Canvas);

class TRecordingImage : public TImage {
 public:
  TRecordingImage(int Width, int Height) : FWidth(Width), FHeight(Height) {}
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  TCanvas& Canvas() override { return FCanvas; }
  TRecordingCanvas& Recorder() { return FCanvas; }
  void SetSize(int Width, int Height) {
    FWidth = Width;
    FHeight = Height;
  }

 private:
  int FWidth;
  int FHeight;
  TRecordingCanvas FCanvas;
};
