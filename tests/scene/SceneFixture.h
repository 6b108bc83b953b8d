#pragma once
// A scene on a recording surface of the drawing area's design size (679 x
// 530, so the ground line is at 500 and the right wall at 679).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/NumberText.h"
#include "scene/DrawingArea.h"
#include "scene/UnitMassSpring.h"
#include "support/RecordingCanvas.h"

class SceneTest : public testing::Test {
 protected:
  SceneTest() : Image(DesignImageWidth, DesignImageHeight), Scene(&Image) {
    FormatSettings.DecimalSeparator = '.';
    Scene.SetSelected(-1);
  }

  TRecordingCanvas& Canvas() { return Image.Recorder(); }
  const TParticles& P(int Index) const { return Scene.Particles()[Index]; }
  int Add(double X, double Y, double Mass, double VX = 0, double VY = 0) {
    Scene.AddParticle(MakeVector(X, Y), MakeVector(VX, VY), Mass);
    return int(Scene.Particles().size()) - 1;
  }
  void Join(int A, int B, int RestLength) {
    Scene.AddSpring(A, B, RestLength);
    Scene.AddSpring(B, A, RestLength);
  }

  TRecordingImage Image;
  TMassSpring Scene;
};

// Targets of a vertex's spring list, in order.
inline std::vector<int> Targets(const TParticles& Particle) {
  std::vector<int> Result;
  for (const TSpring& Spring : Particle.Springs) Result.push_back(Spring.Target);
  return Result;
}
