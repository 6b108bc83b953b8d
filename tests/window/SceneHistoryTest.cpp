// The history's entries against ticks that tear springs between a change and
// its undo, and the history's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/qt/BitmapImage.h"
#include "scene/DrawingArea.h"
#include "platform/core/NumberText.h"
#include "window/SceneCommands.h"

namespace {

// Each test builds a scene straight in Scene, pushes commands that have taken effect by the time
// Push returns, and then compares the scene after Undo and Redo. Some tests call Scene.Step in
// between, so that an entry meets a scene it did not leave behind.
class SceneHistory : public ::testing::Test {
 protected:
  SceneHistory() : Image(DesignImageWidth, DesignImageHeight), Scene(&Image) {
    FormatSettings.DecimalSeparator = '.';
    Scene.SetSelected(-1);
  }

  // The targets come in list order, so a comparison also checks where in the vertex's list a
  // spring was put back.
  std::vector<int> Targets(int Index) const {
    std::vector<int> Result;
    for (const TSpring& Spring : Scene.Particles()[std::size_t(Index)].Springs)
      Result.push_back(Spring.Target);
    return Result;
  }

  // A fixed vertex 0 at (100, 100), vertex 1 beside it at its spring's rest
  // length, and vertex 2 far below on a spring so short that the next step
  // with tearing tears it.
  void BuildTearingScene() {
    Scene.AddParticle(MakeVector(100, 100), MakeVector(0, 0), 0);
    Scene.AddParticle(MakeVector(150, 100), MakeVector(0, 0), 1);
    Scene.AddParticle(MakeVector(100, 300), MakeVector(0, 0), 1);
  }

  // N vertices in a row, each joined to the one before; Mark tells scenes apart.
  static std::vector<TParticles> Row(int N, double Mark) {
    std::vector<TParticles> Particles;
    for (int I = 0; I < N; ++I) {
      Particles.push_back(TParticles{MakeVector(I, Mark), 1, MakeVector(0, 0), {}});
      if (I > 0) {
        Particles[std::size_t(I)].Springs.push_back(TSpring{I - 1, 10});
        // A spring is held by both of its ends. In a row of three the lists become {1}, {0, 2} and
        // {1}.
        Particles[std::size_t(I) - 1].Springs.push_back(TSpring{I, 10});
      }
    }
    return Particles;
  }

  // Image stands before Scene because Scene is constructed with its address; members are built in
  // this order and destroyed in reverse.
  TBitmapImage Image;
  TMassSpring Scene;
};

TEST_F(SceneHistory, UndoingAJoinWhoseSpringToreLeavesTheOtherSpringsAlone) {
  BuildTearingScene();
  Scene.AddSpring(0, 1, 50);
  Scene.AddSpring(1, 0, 50);
  TSceneHistory History;
  // The spring of length 10 has to span the 200 pixels between vertices 0 and 2, which is what
  // makes the next step tear it.
  History.Push(new TConnectCommand(Scene, 0, 2, 10));
  ASSERT_EQ(Targets(0), (std::vector<int>{1, 2}));
  Scene.Step(true, 0.005);
  ASSERT_EQ(Targets(0), (std::vector<int>{1})) << "the tick tore the join";
  History.Undo();
  // The undo finds its own spring already gone. If it dropped the last entry regardless, vertex 0
  // would lose its spring to vertex 1.
  EXPECT_EQ(Targets(0), (std::vector<int>{1}));
  EXPECT_EQ(Targets(1), (std::vector<int>{0}));
  EXPECT_EQ(Targets(2), (std::vector<int>{}));
  History.Redo();
  EXPECT_EQ(Targets(0), (std::vector<int>{1, 2}));
  EXPECT_EQ(Targets(2), (std::vector<int>{0}));
}

TEST_F(SceneHistory, AnUndoneRemovalGoesBackToTheEndOfAListThatTearingShortened) {
  BuildTearingScene();
  // The order matters: the short spring becomes entry 0 of vertex 0 and the long one entry 1, so
  // the removal remembers a place that no longer exists once the list is empty.
  for (const auto& [A, B, Length] : {std::tuple{0, 2, 10}, std::tuple{0, 1, 50}}) {
    Scene.AddSpring(A, B, Length);
    Scene.AddSpring(B, A, Length);
  }
  TSceneHistory History;
  History.Push(new TDisconnectCommand(Scene, 0, 1));  // took the second entry of vertex 0
  ASSERT_EQ(Targets(0), (std::vector<int>{2}));
  Scene.Step(true, 0.005);
  ASSERT_EQ(Targets(0), (std::vector<int>{})) << "the tick tore the other spring";
  History.Undo();
  EXPECT_EQ(Targets(0), (std::vector<int>{1}));
  EXPECT_EQ(Targets(1), (std::vector<int>{0}));
  EXPECT_EQ(Scene.Particles()[0].Springs[0].RestLength, 50);
}

TEST_F(SceneHistory, UndoingAddedVerticesDropsTheirSelectionAndDrag) {
  BuildTearingScene();
  TSceneHistory History;
  History.Push(new TAppendCommand(Scene, QStringLiteral("v"), Row(3, 7)));
  EXPECT_EQ(History.HeldBytes(), 0u) << "made, the entry keeps no vertex memory";
  // The scene had vertices 0 to 2 and the append added 3 to 5, so both indexes would point past
  // the end after the undo.
  Scene.SetSelected(4);
  Scene.SetDragged(5);
  History.Undo();
  EXPECT_EQ(Scene.Particles().size(), 3u);
  EXPECT_EQ(Scene.GetSelected(), -1);
  EXPECT_EQ(Scene.GetDragged(), -1);

  // A selection or drag of a vertex that stays is kept.
  History.Redo();
  Scene.SetSelected(1);
  Scene.SetDragged(2);
  History.Undo();
  EXPECT_EQ(Scene.GetSelected(), 1);
  EXPECT_EQ(Scene.GetDragged(), 2);
}

TEST_F(SceneHistory, OldestWholeScenesAreForgottenBeyondTheByteBudget) {
  const int N = 200;
  std::vector<std::string> Texts;
  {
    std::vector<TParticles> First = Row(N, 0);
    Scene.ExchangeParticles(First);
  }
  Texts.push_back(Scene.SaveToText());
  TSceneHistory Probe;
  // A replacing entry holds the scene it replaced, so this single entry measures what one scene of
  // N vertices costs, its springs included.
  Probe.Push(new TReplaceCommand(Scene, QStringLiteral("probe"), Row(N, 0)));
  const std::size_t OneScene = Probe.HeldBytes();
  ASSERT_GT(OneScene, std::size_t(N) * sizeof(TParticles));
  Probe.Undo();

  // Room for two and a half scenes: of five replacing loads, the last two
  // can be undone.
  TSceneHistory History(OneScene * 5 / 2);
  for (int K = 1; K <= 5; ++K) {
    History.Push(new TReplaceCommand(Scene, QString::number(K), Row(N, K)));
    Texts.push_back(Scene.SaveToText());
    EXPECT_LE(History.HeldBytes(), OneScene * 5 / 2);
  }
  // Entries forgotten for their bytes still count here, unlike those beyond the entry limit;
  // CanUndo tells how far back one can go.
  EXPECT_EQ(History.Count(), 5);
  // Texts[K] is the scene after load K, so undoing load 5 must give Texts[4] and undoing load 4
  // Texts[3].
  for (int K = 4; K >= 3; --K) {
    ASSERT_TRUE(History.CanUndo());
    History.Undo();
    EXPECT_EQ(Scene.SaveToText(), Texts[std::size_t(K)]);
  }
  EXPECT_FALSE(History.CanUndo());
  History.Undo();
  EXPECT_EQ(Scene.SaveToText(), Texts[3]) << "a forgotten entry is never undone";
  History.Redo();
  History.Redo();
  EXPECT_EQ(Scene.SaveToText(), Texts[5]);
}

TEST_F(SceneHistory, TheNewestEntryIsKeptWholeWhateverItsSize) {
  TSceneHistory History(0);
  History.Push(new TAppendCommand(Scene, QStringLiteral("v"), Row(1, 0)));
  History.Push(new TReplaceCommand(Scene, QStringLiteral("load"), Row(50, 1)));
  const std::string Loaded = Scene.SaveToText();
  // Clearing holds the 50 loaded vertices, over a budget of 0, yet stays as the newest entry; the
  // load before it is given up.
  History.Push(new TReplaceCommand(Scene, QStringLiteral("clear"), {}));
  EXPECT_TRUE(History.CanUndo());
  History.Undo();
  EXPECT_EQ(Scene.SaveToText(), Loaded);
  EXPECT_FALSE(History.CanUndo()) << "the load kept a scene and was forgotten";
}

TEST_F(SceneHistory, AtMostTheEntryLimitIsKept) {
  TSceneHistory History(TSceneHistory::DefaultByteBudget, 3);
  for (int K = 0; K < 5; ++K) History.Push(new TAppendCommand(Scene, QStringLiteral("v"), Row(1, K)));
  EXPECT_EQ(History.Count(), 3);
  while (History.CanUndo()) History.Undo();
  // Five appends of one vertex less the three that can be undone leave two.
  EXPECT_EQ(Scene.Particles().size(), 2u);
}

// A 100,000-vertex scene loaded again and again keeps no more than the
// budget's worth of earlier scenes.
TEST_F(SceneHistory, LargeLoadsStayWithinTheBudget) {
  const int N = 100000;
  std::size_t OneScene = 0;
  TSceneHistory History;
  for (int K = 0; K < 6; ++K) {
    History.Push(new TReplaceCommand(Scene, QStringLiteral("load"), Row(N, K)));
    // The first load replaced an empty scene, so the second is the first entry to hold a full one.
    if (K == 1) OneScene = History.HeldBytes();
    // The larger of the two is the bound, because the newest entry is kept even when it alone
    // exceeds the budget.
    EXPECT_LE(History.HeldBytes(), std::max(TSceneHistory::DefaultByteBudget, OneScene)) << K;
  }
  History.Undo();
  // Row puts its Mark into Y, so 4 identifies the scene of the load before the last.
  EXPECT_EQ(Scene.Particles()[0].Position.Y, 4);
}

}  // namespace
