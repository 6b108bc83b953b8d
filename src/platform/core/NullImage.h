#pragma once
// A surface of a given size that paints nothing: a scene stepped without a
// picture skips its repaints.
#include "platform/core/Canvas.h"

class TNullCanvas : public TCanvas {
 public:
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void LineTo(int X, int Y) override { FPenPos = {X, Y}; }
  void TextOut(int, int, const std::string&) override {}
};

class TNullImage : public TImage {
 public:
  TNullImage(int Width, int Height) : FWidth(Width), FHeight(Height) {}
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  TCanvas& Canvas() override { return FCanvas; }
  bool Paints() const override { return false; }

 private:
  int FWidth;
  int FHeight;
  TNullCanvas FCanvas;
};
