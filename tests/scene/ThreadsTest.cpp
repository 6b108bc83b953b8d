// The step and the drawing shared out over threads: whatever the thread
// count and the size of the parts, the scene texts, the spring that tears,
// the error that ends a step (its kind, its vertex and the state it leaves)
// and the canvas calls of every repaint are those of one walk on one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/WorkerPool.h"
#include "samples/GridScene.h"
#include "scene/DrawingArea.h"
#include "scene/Physics.h"
#include "scene/UnitMassSpring.h"
#include "scene/VertexRanges.h"
#include "support/RecordingCanvas.h"

namespace {

constexpr double Dt = 0.005;
const int ThreadCounts[] = {2, 3, 8};

// What could go wrong in a random scene, each put on a few random vertices.
enum class TFault { None, ZeroRestLength, TinyMass, HugeVelocity, TinyRestLength, Mixed, FarOff };

// A random scene as a scene text: vertices over the area and a little
// beyond it, some fixed, with random speeds and masses; springs between
// random pairs, most both ways, some one way, some to the vertex itself,
// with rest lengths from 1 to 100 (short ones stretch past the tearing
// ratio at once).
std::string RandomSceneText(unsigned Seed, TFault Fault) {
  std::mt19937 Random(Seed);
  const auto Uniform = [&](double Low, double High) {
    return std::uniform_real_distribution<double>(Low, High)(Random);
  };
  const int Count = 20 + int(Random() % 180);
  struct TEntry {
    int Target;
    double RestLength;
  };
  std::vector<std::vector<TEntry>> Springs(static_cast<std::size_t>(Count));
  for (int Spring = 0; Spring < Count * 2; ++Spring) {
    const int A = int(Random() % unsigned(Count));
    const int B = Random() % 8 == 0 ? A : int(Random() % unsigned(Count));
    const double RestLength = std::round(Uniform(1, 100));
    Springs[std::size_t(A)].push_back({B, RestLength});
    if (Random() % 6 != 0) Springs[std::size_t(B)].push_back({A, RestLength});
  }
  std::vector<double> Mass(static_cast<std::size_t>(Count)), Velocity(Mass), Far(Mass);
  for (int I = 0; I < Count; ++I) {
    Mass[std::size_t(I)] = Random() % 5 == 0 ? 0 : std::round(Uniform(1, 10) * 2) / 2;
    Velocity[std::size_t(I)] = Uniform(-20, 20);
  }
  const int Faults = Fault == TFault::None ? 0 : 1 + int(Random() % 3);
  for (int F = 0; F < Faults; ++F) {
    const std::size_t I = Random() % unsigned(Count);
    TFault Kind = Fault;
    if (Kind == TFault::Mixed) Kind = TFault(1 + Random() % 4);
    switch (Kind) {
      case TFault::ZeroRestLength:  // division by zero, or 0 / 0 on one point
        Springs[I].push_back({int(Random() % 2 == 0 ? I : Random() % unsigned(Count)), 0});
        break;
      case TFault::TinyMass:  // a pull beyond the double range
        Mass[I] = 1e-160;
        if (Springs[I].empty()) Springs[I].push_back({int((I + 1) % unsigned(Count)), 10});
        break;
      case TFault::HugeVelocity:
        Velocity[I] = 1.7e308;
        break;
      case TFault::TinyRestLength:  // a stretch ratio beyond the double range
        Springs[I].push_back({int((I + 1) % unsigned(Count)), 1e-310});
        break;
      case TFault::FarOff:  // a vertex so far off that the ratio of the one spring to it leaves the range
        if (I == 0) break;
        for (auto& List : Springs)
          List.erase(
              std::remove_if(List.begin(), List.end(), [&](const TEntry& E) { return E.Target == int(I); }),
              List.end());
        Springs[I].clear();
        Far[I] = 1.7e308;
        Mass[I] = 0;
        {
          const std::size_t Holder = Random() % I;  // lower, and fixed: the spring pulls on nothing
          Mass[Holder] = 0;
          Springs[Holder].push_back({int(I), 1});
        }
        break;
      default:
        break;
    }
  }
  std::string Text;
  for (int I = 0; I < Count; ++I) {
    const double X = std::round(Uniform(-20, 700)), Y = std::round(Uniform(-20, 520));
    const double Off = Far[std::size_t(I)];
    Text += "%" + FloatToStr(Off != 0 ? Off : X) + "#" + FloatToStr(Off != 0 ? Off : Y) + "#" +
            FloatToStr(Mass[std::size_t(I)]) + "#" + FloatToStr(Velocity[std::size_t(I)]) + "#" +
            FloatToStr(Uniform(-20, 20)) + "#" + IntToStr(int(Springs[std::size_t(I)].size())) + "#";
    for (const TEntry& Entry : Springs[std::size_t(I)])
      Text += IntToStr(Entry.Target) + "#" + FloatToStr(Entry.RestLength) + "#";
  }
  return Text;
}

// The canvas calls of a repaint, one line each, with the pen and brush.
std::string CallsText(const std::vector<TCanvasCall>& Calls) {
  std::string Text;
  for (const TCanvasCall& Call : Calls)
    Text += std::to_string(int(Call.Kind)) + " " + std::to_string(Call.X1) + " " + std::to_string(Call.Y1) +
            " " + std::to_string(Call.X2) + " " + std::to_string(Call.Y2) + " " + Call.Text + " " +
            std::to_string(Call.Pen.Color) + " " + std::to_string(Call.Pen.Width) + " " +
            std::to_string(Call.Brush.Color) + "\n";
  return Text;
}

// Steps the scene Steps times and writes down the scene text and the
// repaint's canvas calls after every step; an error is written down with
// its kind and message and ends the run. InParts: the canvas takes the calls
// in parts, one part per thread at a time.
std::string StepAndLog(const std::string& SceneText, TWorkerPool* Pool, int VerticesPerPart, bool Tearing,
                       int Dragged, int Steps, bool InParts = false) {
  TRecordingImage Image(DesignImageWidth, DesignImageHeight);
  Image.Recorder().ListsInParts = InParts;
  TMassSpring Scene(&Image);
  Scene.SetWorkerPool(Pool, VerticesPerPart);
  Scene.LoadFromText(SceneText, true);
  Scene.SetDragged(Dragged);
  // A few vertices marked, on some scenes: rings of their own.
  if (Dragged >= 0) Scene.SetMarked({1, Dragged, 17, 19});
  std::string Log;
  for (int Step = 0; Step < Steps; ++Step) {
    try {
      Scene.Step(Tearing, Dt);
    } catch (const Exception& Error) {
      return Log + typeid(Error).name() + ": " + Error.what() + "\n" + Scene.SaveToText();
    }
    Log += Scene.SaveToText() + "\n" + CallsText(Image.Recorder().Calls);
    Image.Recorder().Calls.clear();
  }
  return Log;
}

TEST(StepOnThreads, RandomScenesGiveTheTextsAndErrorsOfOneThread) {
  FormatSettings.DecimalSeparator = '.';
  TWorkerPool One(1);
  std::vector<std::unique_ptr<TWorkerPool>> Pools;
  for (int Threads : ThreadCounts) Pools.push_back(std::make_unique<TWorkerPool>(Threads));
  int Errors = 0;
  for (unsigned Seed = 1; Seed <= 12; ++Seed)
    for (TFault Fault : {TFault::None, TFault::ZeroRestLength, TFault::TinyMass, TFault::HugeVelocity,
                         TFault::TinyRestLength, TFault::Mixed, TFault::FarOff}) {
      const std::string Text = RandomSceneText(Seed * 7 + unsigned(Fault), Fault);
      const int Dragged = Seed % 3 == 0 ? int(Seed) : -1;
      for (bool Tearing : {true, false}) {
        SCOPED_TRACE("seed " + std::to_string(Seed) + ", fault " + std::to_string(int(Fault)) +
                     (Tearing ? ", tearing on" : ", tearing off"));
        const std::string Expected = StepAndLog(Text, &One, 1, Tearing, Dragged, 30);
        Errors += Expected.find(": ") != std::string::npos;
        for (const auto& Pool : Pools)
          for (int VerticesPerPart : {1, 7}) {
            // The calls listed on the canvas alone, and in parts.
            const bool InParts = VerticesPerPart == 7;
            SCOPED_TRACE(std::to_string(Pool->Threads()) + " threads, parts of " +
                         std::to_string(VerticesPerPart) + " or more" + (InParts ? ", listed in parts" : ""));
            const std::string Got =
                StepAndLog(Text, Pool.get(), VerticesPerPart, Tearing, Dragged, 30, InParts);
            ASSERT_EQ(Got.size(), Expected.size());
            ASSERT_TRUE(Got == Expected);  // not EQ: the texts are long
          }
      }
    }
  EXPECT_GT(Errors, 20) << "the scenes must reach the errors they are made to meet";
}

// The same scenes in the textbook model, damped, with bounces and sub-steps
// (the stiffer springs and lighter vertices take several a tick).
TEST(StepOnThreads, TextbookScenesGiveTheTextsAndErrorsOfOneThread) {
  FormatSettings.DecimalSeparator = '.';
  TWorkerPool One(1);
  std::vector<std::unique_ptr<TWorkerPool>> Pools;
  for (int Threads : ThreadCounts) Pools.push_back(std::make_unique<TWorkerPool>(Threads));
  TPhysicsSettings Physics = NewtonPhysics();
  Physics.SpringConstant = 400;
  Physics.Damping = 0.5;
  for (unsigned Seed = 1; Seed <= 3; ++Seed)
    for (TFault Fault : {TFault::None, TFault::ZeroRestLength, TFault::TinyMass, TFault::HugeVelocity}) {
      const std::string Text = PhysicsRecord(Physics) + RandomSceneText(Seed * 11 + unsigned(Fault), Fault);
      const int Dragged = Seed % 3 == 0 ? int(Seed) : -1;
      SCOPED_TRACE("seed " + std::to_string(Seed) + ", fault " + std::to_string(int(Fault)));
      const std::string Expected = StepAndLog(Text, &One, 1, true, Dragged, 20);
      for (const auto& Pool : Pools)
        for (int VerticesPerPart : {1, 7}) {
          SCOPED_TRACE(std::to_string(Pool->Threads()) + " threads, parts of " + std::to_string(VerticesPerPart));
          ASSERT_TRUE(StepAndLog(Text, Pool.get(), VerticesPerPart, true, Dragged, 20) == Expected);
        }
    }
}

// A grid large enough to be shared out with the default part size, with the
// cloth falling and its stretched springs tearing.
TEST(StepOnThreads, LargeGridWithTheDefaultPartsGivesTheTextsOfOneThread) {
  FormatSettings.DecimalSeparator = '.';
  const auto Texts = [](TWorkerPool& Pool) {
    TRecordingImage Image(DesignImageWidth, DesignImageHeight);
    TMassSpring Scene(&Image);
    Scene.SetWorkerPool(&Pool);
    TGridOptions Grid = GridOfAbout(5000);
    Grid.Spacing = 3;  // stretched at once: springs tear
    AddGrid(Scene, Grid);
    std::string Log;
    for (int Step = 0; Step < 12; ++Step) {
      Scene.Step(true, Dt);
      if (Step % 4 == 3) Log += Scene.SaveToText();
    }
    return Log;
  };
  TWorkerPool One(1);
  const std::string Expected = Texts(One);
  for (int Threads : ThreadCounts) {
    TWorkerPool Pool(Threads);
    EXPECT_TRUE(Texts(Pool) == Expected) << Threads << " threads";
  }
}

// Fixed vertices 0-1 and 2-3 joined by springs of equal ratio 5, one in
// each part of two: the first in scan order tears, and an error in the
// second part stops all tearing.
TEST(StepOnThreads, TheFirstOfEqualRatiosTearsAndALaterErrorStopsTearing) {
  FormatSettings.DecimalSeparator = '.';
  const std::string Pair =
      "%100#100#0#0#0#1#1#20#%200#100#0#0#0#1#0#20#%100#300#0#0#0#1#3#20#%200#300#0#0#0#1#2#20#";
  for (int Threads : {1, 2, 3, 8}) {
    SCOPED_TRACE(std::to_string(Threads) + " threads");
    TWorkerPool Pool(Threads);
    TRecordingImage Image(DesignImageWidth, DesignImageHeight);
    TMassSpring Scene(&Image);
    Scene.SetWorkerPool(&Pool, 1);
    Scene.LoadFromText(Pair, true);
    Scene.Step(true, Dt);
    EXPECT_TRUE(Scene.Particles()[1].Springs.empty());
    EXPECT_EQ(Scene.Particles()[3].Springs.size(), 1u);

    // A zero rest length on the last vertex: the step ends there, nothing tears.
    Scene.LoadFromText(Pair + "%400#400#1#0#0#1#0#0#", true);
    EXPECT_THROW(Scene.Step(true, Dt), EZeroDivide);
    EXPECT_EQ(Scene.Particles()[1].Springs.size(), 1u);
    EXPECT_NE(Scene.Particles()[4].Position.Y, 400) << "written back";
  }
}

// Ranges cut by learnt shares, however uneven, still hold every vertex once,
// in order, each range on a part of its own.
TEST(BalancedRanges, HoldEveryVertexOnceInOrderWhateverTheShares) {
  for (const int Threads : ThreadCounts) {
    TWorkerPool Pool(Threads);
    for (const double Slow : {1.0, 1e-3, 1e3}) {
      TWorkBalance Balance;
      // The last part is Slow times as fast as the others.
      for (int Job = 0; Job < 30; ++Job) {
        std::vector<double> Seconds(std::size_t(Threads), 1e-3);
        Seconds.back() = 1e-3 * Balance.Shares(Threads).back() * Threads / Slow;
        Balance.Measured(Seconds);
      }
      for (const int Count : {0, 1, 2, 5, 1000, 19881}) {
        std::vector<int> Seen(std::size_t(Count), 0);
        std::vector<std::pair<int, int>> Ranges(std::size_t(Threads), {-1, -1});
        ForBalancedRanges(Pool, Count, Threads, Balance, [&](int Begin, int End, int Part) {
          Ranges[std::size_t(Part)] = {Begin, End};
          for (int I = Begin; I < End; ++I) ++Seen[std::size_t(I)];
        });
        EXPECT_EQ(std::count(Seen.begin(), Seen.end(), 1), Count) << Threads << " threads, " << Count;
        EXPECT_EQ(Ranges.front().first, 0);
        EXPECT_EQ(Ranges.back().second, Count);
        for (int Part = 1; Part < Threads; ++Part)
          EXPECT_EQ(Ranges[std::size_t(Part)].first, Ranges[std::size_t(Part) - 1].second) << Part;
      }
    }
  }
}

}  // namespace
