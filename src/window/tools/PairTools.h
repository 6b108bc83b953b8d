#pragma once
// "Pridávanie spojení" and "Mazanie spojení": a press on a vertex picks it as
// the first end (the scene's selection); a press on a second vertex joins or
// separates the two and drops the selection. A press on empty space changes
// nothing, and a pick made in one of the two modes carries over to the other.
#include "window/tools/MouseTool.h"

class TPairTool : public TMouseTool {
 public:
  using TMouseTool::TMouseTool;
  void MouseDown(const TMouseInput& Input) override;

 protected:
  // What the mode does with the first end and the second.
  virtual void Pair(int First, int Second) = 0;
};

class TConnectTool : public TPairTool {
 public:
  TConnectTool(TSceneDocument& Document, TToolSettings& Settings) : TPairTool(Document), FSettings(Settings) {}
  QString Caption() const override { return QStringLiteral("Pridávanie spojení"); }

 protected:
  // A spring of the rest length the controls give.
  void Pair(int First, int Second) override;

 private:
  TToolSettings& FSettings;
};

class TDisconnectTool : public TPairTool {
 public:
  using TPairTool::TPairTool;
  QString Caption() const override { return QStringLiteral("Mazanie spojení"); }

 protected:
  void Pair(int First, int Second) override;
};
