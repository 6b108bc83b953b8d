#pragma once
// "Pridávanie vrcholov" and "Pridávanie pevných vrcholov": a press adds a
// vertex at rest at the pointer, with the mass the controls give, or fixed
// (mass 0).
#include "window/tools/MouseTool.h"

class TAddVertexTool : public TMouseTool {
 public:
  TAddVertexTool(TSceneDocument& Document, TToolSettings& Settings, bool Fixed)
      : TMouseTool(Document), FSettings(Settings), FFixed(Fixed) {}
  void MouseDown(const TMouseInput& Input) override;
  QString Caption() const override {
    return FFixed ? QStringLiteral("Pridávanie pevných vrcholov") : QStringLiteral("Pridávanie vrcholov");
  }

 private:
  TToolSettings& FSettings;
  bool FFixed;
};
