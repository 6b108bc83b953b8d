// Springs left out where the vertex markers and labels hide them: the
// picture must be the one every call gives. Scenes where most springs are
// hidden (dense cloths), where few are (a sparse cloth), and random ones,
// crowded in one corner, spread over the area and beyond its edges, with
// fixed, selected, dragged and marked vertices, labels on and off; drawn on
// one thread and on several, in parts of any size, against the recorded
// calls of the same scene replayed on a canvas that hides nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/qt/BitmapImage.h"
#include "platform/qt/QtCanvas.h"
#include "samples/GridScene.h"
#include "scene/DrawingArea.h"
#include "scene/UnitMassSpring.h"
#include "support/RecordingCanvas.h"

namespace {

// A scene built by Make, with its look: labels, marks, a drag and a join.
struct TSceneCase {
  const char* Name;
  void (*Make)(TMassSpring& Scene);
  int Steps;             // steps made before the picture
  double LeastHidden;    // of the spring lines, at least this share hidden
};

void DenseCloth(TMassSpring& Scene) { AddGrid(Scene, GridOfAbout(10000)); }
void DenserCloth(TMassSpring& Scene) { AddGrid(Scene, GridOfAbout(40000)); }
void SparseCloth(TMassSpring& Scene) { AddGrid(Scene, GridOfAbout(900)); }

// Vertices crowded into one corner and scattered over the area and past
// its edges, some fixed, joined to near and far ones.
void RandomScene(TMassSpring& Scene) {
  std::mt19937 Random(20270103u);
  const auto Uniform = [&](double Low, double High) {
    return std::uniform_real_distribution<double>(Low, High)(Random);
  };
  const int Count = 3000;
  for (int I = 0; I < Count; ++I) {
    const bool Crowded = I % 3 != 0;
    const double X = Crowded ? Uniform(-8, 120) : Uniform(-40, DesignImageWidth + 40);
    const double Y = Crowded ? Uniform(-8, 90) : Uniform(-40, DesignImageHeight + 40);
    Scene.AddParticle(MakeVector(X, Y), MakeVector(0, 0), I % 7 == 0 ? 0 : std::round(Uniform(1, 30)) / 2);
  }
  for (int I = 1; I < Count; ++I)
    for (int K = 0; K < 2; ++K) {
      const int Target = K == 0 ? std::max(0, I - 1 - int(Random() % 5)) : int(Random() % unsigned(I));
      Scene.AddSpring(I, Target, double(1 + Random() % 60));
    }
}

// The scene drawn at Scale pixels a unit (1: its own pixels), with labels or
// without, on every thread count of Threads and parts of every size, must
// have the pixels of its calls replayed on a canvas of that scale that hides
// nothing.
void ExpectHiddenSpringsLeftOutUnseen(const TSceneCase& Case, bool Labels, double Scale,
                                      std::initializer_list<int> Threads) {
  const int Width = int(std::nearbyint(DesignImageWidth * Scale)), Height = int(std::nearbyint(DesignImageHeight * Scale));
  // The calls of one walk on one thread, on a canvas that hides nothing.
  TRecordingImage Recorded(DesignImageWidth, DesignImageHeight);
  TWorkerPool One(1);
  std::vector<int> Marked;
  {
    TMassSpring Scene(&Recorded);
    Scene.SetWorkerPool(&One);
    Case.Make(Scene);
    Scene.SetShowWeights(Labels);
    for (int Step = 0; Step < Case.Steps; ++Step) Scene.Step(false, 0.005);
    const int Count = int(Scene.Particles().size());
    Marked = {Count / 3, Count / 3 + 1, Count / 2, Count - 1};
    Scene.SetMarked(Marked);
    Scene.SetSelected(Count / 4);
    Scene.SetDragged(Count / 5);
    Recorded.Recorder().Calls.clear();
    Scene.Draw();
  }
  const std::vector<TCanvasCall>& Calls = Recorded.Recorder().Calls;
  const std::size_t Lines = Recorded.Recorder().Of(TCanvasCall::LineTo).size();
  TBitmapImage Want(DesignImageWidth, DesignImageHeight, Scale);
  ASSERT_EQ(Want.Bitmap().size(), QSize(Width, Height));
  Replay(Calls, 0, Calls.size(), Want.Canvas());
  const QImage& Picture = Want.Bitmap();

  for (const int ThreadCount : Threads)
    for (const int VerticesPerPart : {7, TMassSpring::DefaultVerticesPerPart}) {
      SCOPED_TRACE(std::string(Case.Name) + (Labels ? ", labels" : ", no labels") + ", scale " +
                   std::to_string(Scale) + ", " + std::to_string(ThreadCount) + " threads, parts of " +
                   std::to_string(VerticesPerPart));
      TWorkerPool Pool(ThreadCount);
      // The scene's bounds are its own; only the picture is scaled.
      TBitmapImage Got(DesignImageWidth, DesignImageHeight, Scale);
      Got.Canvas().SetPool(&Pool, 1);
      TMassSpring Scene(&Got);
      Scene.SetWorkerPool(&Pool, VerticesPerPart);
      Case.Make(Scene);
      Scene.SetShowWeights(Labels);
      for (int Step = 0; Step < Case.Steps; ++Step) Scene.Step(false, 0.005);
      const int Count = int(Scene.Particles().size());
      Scene.SetMarked(Marked);
      Scene.SetSelected(Count / 4);
      Scene.SetDragged(Count / 5);
      Got.Bitmap();
      Scene.Draw();
      // What was listed: every call but the pen moves, less what was
      // left out (and what lies off the image), and less the background's
      // two boxes where the picture before drew nothing over them.
      const std::size_t Listed = Got.Canvas().Pending();
      const std::size_t Made = Calls.size() - Recorded.Recorder().Of(TCanvasCall::MoveTo).size();
      ASSERT_TRUE(Got.Bitmap() == Picture);
      EXPECT_LE(double(Made - std::min(Made, Listed)), double(Lines + 2));
      EXPECT_GE(double(Made - std::min(Made, Listed)), Case.LeastHidden * double(Lines))
          << Listed << " listed of " << Made << " calls with " << Lines << " lines";
    }
}

TEST(HiddenSprings, LeavingOutTheHiddenSpringsGivesThePictureOfEveryCall) {
  const TSceneCase Cases[] = {
      {"DenseCloth", DenseCloth, 0, 0.9},
      {"DenseClothFallen", DenseCloth, 120, 0.8},
      {"DenserCloth", DenserCloth, 2, 0.9},
      {"SparseCloth", SparseCloth, 0, 0.0},
      {"RandomScene", RandomScene, 3, 0.25},
  };
  for (const TSceneCase& Case : Cases)
    for (const bool Labels : {true, false}) ExpectHiddenSpringsLeftOutUnseen(Case, Labels, 1, {1, 2, 3});
}

TEST(HiddenSprings, AtTwiceAndOneAndAHalfTimesTheScaleTooTheHiddenSpringsAreUnseen) {
  const TSceneCase Cases[] = {
      {"DenseCloth", DenseCloth, 0, 0.9},
      {"SparseCloth", SparseCloth, 0, 0.0},
      {"RandomScene", RandomScene, 3, 0.25},
  };
  for (const double Scale : {2.0, 1.5})
    for (const TSceneCase& Case : Cases) ExpectHiddenSpringsLeftOutUnseen(Case, true, Scale, {1, 2});
}

}  // namespace
