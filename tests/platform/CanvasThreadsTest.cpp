// Pictures drawn by several threads, each a band of rows, and pictures listed
// in parts by several threads, must be exactly the pictures drawn on one: random mixes of what the scene draws (background and
// ground boxes, 3-pixel spring lines in many colours, vertex disks and rings,
// mass labels) plus 1-pixel lines, which go through the painter between
// bands of work; on images of several shapes, down to fewer rows than threads,
// and with the work crowded into a few rows, where the bands (cut to equal
// work) are a row high or empty.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CaseName.h"
#include "RecordingCanvas.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/TextCells.h"
#include "platform/core/WorkerPool.h"

namespace {

// Draws a random picture of Count primitives on Canvas, the same one for the
// same Seed; with Crowd > 0 the primitives start in rows Crowd .. 2 Crowd - 1 only.
void DrawRandomPicture(TCanvas& Canvas, int Width, int Height, unsigned Seed, int Count, int Crowd) {
  std::mt19937 Random(Seed);
  const auto Pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); };
  const auto Colour = [&] { return RGB(Pick(0, 255), Pick(0, 255), Pick(0, 255)); };
  const char* Labels[] = {"1", "2,5", "0.7", "-3E", "12"};
  Canvas.Pen = {clBlack, 1};
  Canvas.Brush.Color = clWhite;
  Canvas.Rectangle(-1, -1, Width + 1, Height + 1);
  Canvas.Brush.Color = clSilver;
  Canvas.Rectangle(-1, Height * 2 / 3, Width + 100, Height + 100);
  for (int I = 0; I < Count; ++I) {
    const int X = Pick(-30, Width + 30), Y = Crowd > 0 ? Pick(Crowd, 2 * Crowd - 1) : Pick(-30, Height + 30);
    switch (Pick(0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3:  // springs: most of the picture
        Canvas.Pen = {Colour(), 3};
        Canvas.MoveTo(X, Y);
        Canvas.LineTo(X + Pick(-60, 60), Y + Pick(-60, 60));
        break;
      case 4:  // a spring to a vertex far away
        Canvas.Pen = {Colour(), 3};
        Canvas.MoveTo(X, Y);
        Canvas.LineTo(Pick(-2000000, 2000000), Pick(-2000000, 2000000));
        break;
      case 5:  // a vertex disk, sometimes with a ring
        if (Pick(0, 3) == 0) {
          Canvas.Pen.Color = Canvas.Brush.Color = Pick(0, 1) ? clBlue : clRed;
          Canvas.Ellipse(X - 8, Y - 8, X + 8, Y + 8);
        }
        Canvas.Pen = {Pick(0, 4) ? clBlack : clLime, 1};
        Canvas.Brush.Color = Canvas.Pen.Color;
        Canvas.Ellipse(X - 5, Y - 5, X + 5, Y + 5);
        break;
      case 6:  // an outlined ellipse or box of another size
        Canvas.Pen = {Colour(), Pick(1, 4)};
        Canvas.Brush.Color = Colour();
        if (Pick(0, 1))
          Canvas.Ellipse(X, Y, X + Pick(1, 40), Y + Pick(1, 40));
        else
          Canvas.Rectangle(X, Y, X + Pick(1, 40), Y + Pick(1, 40));
        break;
      case 7:
      case 8:  // a mass label
        Canvas.Brush.Color = Pick(0, 3) ? clWhite : Colour();
        Canvas.TextOut(X - 10, Y - 20, Labels[Pick(0, 4)]);
        break;
      default:  // a thin line, drawn by the painter
        Canvas.Pen = {Colour(), 1};
        Canvas.MoveTo(X, Y);
        Canvas.LineTo(X + Pick(-40, 40), Y + Pick(-40, 40));
        break;
    }
  }
}

void DrawRandomPicture(TQtCanvas& Canvas, int Width, int Height, unsigned Seed, int Count, int Crowd) {
  DrawRandomPicture(static_cast<TCanvas&>(Canvas), Width, Height, Seed, Count, Crowd);
  Canvas.Finish();
}

struct PictureCase {
  const char* Name;
  int Width, Height, Primitives;
  int Crowd = 0;
};

class CanvasThreads : public testing::TestWithParam<PictureCase> {};

TEST_P(CanvasThreads, RandomPicturesMatchTheOneThreadPicture) {
  const PictureCase& C = GetParam();
  TWorkerPool One(1);
  std::vector<std::unique_ptr<TWorkerPool>> Pools;
  for (int Threads : {2, 3, 8}) Pools.push_back(std::make_unique<TWorkerPool>(Threads));
  for (unsigned Seed = 1; Seed <= 6; ++Seed) {
    QImage Want(C.Width, C.Height, QImage::Format_RGB32);
    Want.fill(Qt::black);
    TQtCanvas OneThread(Want);
    OneThread.SetPool(&One, 1);
    DrawRandomPicture(OneThread, C.Width, C.Height, Seed, C.Primitives, C.Crowd);
    for (const auto& Pool : Pools)
      // Every list shared out, and lists shared out only when large.
      for (int MinimumPerBand : {1, 50}) {
        QImage Got(C.Width, C.Height, QImage::Format_RGB32);
        Got.fill(Qt::black);
        TQtCanvas Canvas(Got);
        Canvas.SetPool(Pool.get(), MinimumPerBand);
        DrawRandomPicture(Canvas, C.Width, C.Height, Seed, C.Primitives, C.Crowd);
        EXPECT_TRUE(Got == Want) << "seed " << Seed << ", " << Pool->Threads() << " threads, at least "
                                 << MinimumPerBand << " per band";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Images, CanvasThreads,
                         testing::Values(PictureCase{"Window", 679, 530, 3000},
                                         PictureCase{"Small", 61, 37, 300},
                                         PictureCase{"FewerRowsThanThreads", 90, 5, 200},
                                         PictureCase{"OneColumn", 1, 40, 100},
                                         PictureCase{"CrowdedIntoFewRows", 679, 530, 2000, 3}),
                         TCaseName());

// The calls of a random picture. With Painted, thin lines stay and a text
// too wide to keep is put in, which the painter draws; without, every call
// goes on the lists.
std::vector<TCanvasCall> RandomCalls(const PictureCase& C, unsigned Seed, bool Painted) {
  TRecordingCanvas Recorder;
  DrawRandomPicture(Recorder, C.Width, C.Height, Seed, C.Primitives, C.Crowd);
  std::vector<TCanvasCall> Calls;
  for (const TCanvasCall& Call : Recorder.Calls)
    if (Painted || Call.Kind != TCanvasCall::LineTo || Call.Pen.Width > 1) Calls.push_back(Call);
  if (Painted) {
    TCanvasCall Wide = Calls.back();
    Wide.Kind = TCanvasCall::TextOut;
    Wide.X1 = -100, Wide.Y1 = C.Height / 2;
    Wide.Text = std::string(1000, 'W');
    Calls.insert(Calls.begin() + std::ptrdiff_t(Calls.size() / 2), Wide);
  }
  return Calls;
}

class CanvasParts : public testing::TestWithParam<PictureCase> {};

TEST_P(CanvasParts, PicturesListedInPartsMatchThePictureListedAtOnce) {
  const PictureCase& C = GetParam();
  TWorkerPool One(1);
  for (int Threads : {2, 3}) {
    TWorkerPool Pool(Threads);
    for (const bool Painted : {false, true})
      for (const int Parts : {2, 5, 13}) {
        SCOPED_TRACE(std::to_string(Threads) + " threads, " + std::to_string(Parts) + " parts" +
                     (Painted ? ", with painted calls" : ""));
        QImage Want(C.Width, C.Height, QImage::Format_RGB32), Got(C.Width, C.Height, QImage::Format_RGB32);
        Want.fill(Qt::black);
        Got.fill(Qt::black);
        TQtCanvas AtOnce(Want), InParts(Got);
        AtOnce.SetPool(&One, 1);
        InParts.SetPool(&Pool, 1);
        // Two pictures on each canvas: the first makes every text cell and
        // ellipse size, which the second finds kept.
        for (unsigned Seed : {7u, 8u}) {
          const std::vector<TCanvasCall> Calls = RandomCalls(C, Seed + unsigned(Parts), Painted);
          Replay(Calls, 0, Calls.size(), AtOnce);
          AtOnce.Finish();
          // A tenth before the parts and a tenth after them on the canvas itself.
          const std::size_t Head = Calls.size() / 10, Tail = Calls.size() - Calls.size() / 10;
          Replay(Calls, 0, Head, InParts);
          ASSERT_TRUE(InParts.BeginParts(Parts));
          Pool.Run(Threads, [&](int Thread) {
            for (int Part = Thread; Part < Parts; Part += Threads) {
              const auto Range = PartRange(int(Tail - Head), Part, Parts);
              Replay(Calls, Head + std::size_t(Range.first), Head + std::size_t(Range.second), InParts.Part(Part));
            }
          });
          InParts.EndParts();
          Replay(Calls, Tail, Calls.size(), InParts);
          InParts.Finish();
          EXPECT_TRUE(Got == Want) << "picture " << Seed;
        }
      }
  }
}

// The calls of a crowded picture in two lists: lines, wide and thin, on
// Under; on Over what may cover them: disks packed in a block, shapes of all
// kinds scattered about (ellipses of many sizes, some outlined in another
// colour, boxes, labels) with short lines around each, an ellipse too large
// to keep and a text too wide to keep.
void DrawCrowded(TCanvas& Under, TCanvas& Over, int Width, int Height, unsigned Seed) {
  std::mt19937 Random(Seed);
  const auto Pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); };
  const auto Line = [&](int X, int Y, int Reach) {
    Under.Pen = {RGB(Pick(0, 255), Pick(0, 255), Pick(0, 255)), Pick(0, 9) == 0 ? 1 : Pick(2, 5)};
    Under.MoveTo(X, Y);
    Under.LineTo(X + Pick(-Reach, Reach), Y + Pick(-Reach, Reach));
  };
  for (int I = 0; I < 1500; ++I) Line(Pick(-20, Width + 20), Pick(-20, Height + 20), Pick(0, 5) == 0 ? 80 : 6);
  for (int Y = -6; Y < Height / 2; Y += 3)
    for (int X = -6; X < Width / 3; X += 3) {
      Over.Pen = {clBlack, 1};
      Over.Brush.Color = Pick(0, 9) ? clBlack : clLime;
      Over.Ellipse(X + Pick(-1, 1) - 5, Y + Pick(-1, 1) - 5, X + 5, Y + 5);
    }
  for (int I = 0; I < 500; ++I) {
    const int X = Pick(-10, Width + 10), Y = Pick(-10, Height + 10);
    const int W = Pick(3, 26), H = Pick(0, 3) ? W : Pick(3, 26);
    Over.Pen = {RGB(Pick(0, 255), 0, 0), Pick(1, 4)};
    Over.Brush.Color = Pick(0, 1) ? Over.Pen.Color : RGB(0, 0, Pick(0, 255));
    switch (Pick(0, 5)) {
      case 0:
        Over.Rectangle(X - W / 2, Y - H / 2, X + W - W / 2, Y + H - H / 2);
        break;
      case 1:
        Over.Brush.Color = clWhite;
        Over.TextOut(X - 6, Y - 6, Pick(0, 1) ? "1,5" : "12");
        break;
      default:
        Over.Ellipse(X - W / 2, Y - H / 2, X + W - W / 2, Y + H - H / 2);
        break;
    }
    for (int K = 0; K < 4; ++K) Line(X + Pick(-W / 2 - 3, W / 2 + 3), Y + Pick(-H / 2 - 3, H / 2 + 3), 3);
  }
  Over.Pen = {RGB(0, 128, 0), 4};
  Over.Brush.Color = RGB(255, 255, 0);
  Over.Ellipse(Width / 2, -1500, Width / 2 + 3000, Height / 2);  // too large to keep
  Over.Pen = {clRed, 1};
  Over.MoveTo(Width - 40, 5);
  Over.LineTo(Width - 5, Height - 5);
  Over.Brush.Color = clWhite;
  Over.TextOut(-50, Height - 30, std::string(600, 'W'));
}

// Makes the calls First .. Last - 1 on Canvas, leaving out each line the
// canvas says is hidden; counts those left out and those asked about.
void ReplayHiding(const std::vector<TCanvasCall>& Calls, std::size_t First, std::size_t Last, TCanvas& Canvas,
                  int& Hidden, int& Asked) {
  for (std::size_t I = First; I < Last; ++I) {
    const TCanvasCall& C = Calls[I];
    if (C.Kind == TCanvasCall::LineTo) {
      Canvas.Pen = C.Pen;
      ++Asked;
      if (Canvas.LineHidden(C.X1, C.Y1, C.X2, C.Y2)) {
        ++Hidden;
        continue;
      }
    }
    Replay(Calls, I, I + 1, Canvas);
  }
}

TEST(CanvasHiding, LeavingOutTheLinesThatSealedPartsHideGivesTheSamePicture) {
  const int Width = 240, Height = 150;
  for (const unsigned Seed : {1u, 2u}) {
    TRecordingCanvas Under, Over;
    DrawCrowded(Under, Over, Width, Height, Seed);
    QImage Want(Width, Height, QImage::Format_RGB32);
    Want.fill(Qt::white);
    TWorkerPool One(1);
    TQtCanvas AtOnce(Want);
    AtOnce.SetPool(&One, 1);
    Replay(Under.Calls, 0, Under.Calls.size(), AtOnce);
    Replay(Over.Calls, 0, Over.Calls.size(), AtOnce);
    AtOnce.Finish();
    // The lines hidden with one thread, by the count of parts: the same
    // calls in the same parts hide the same lines on any number of threads
    // (the marks of every sealed part count, whichever thread makes them).
    std::map<int, int> HiddenOnOne;
    for (const int Threads : {1, 2, 3})
      for (const int Parts : {2, 7}) {
        SCOPED_TRACE("picture " + std::to_string(Seed) + ", " + std::to_string(Threads) + " threads, " +
                     std::to_string(Parts) + " parts");
        TWorkerPool Pool(Threads);
        QImage Got(Width, Height, QImage::Format_RGB32);
        Got.fill(Qt::white);
        TQtCanvas Canvas(Got);
        Canvas.SetPool(&Pool, 1);
        ASSERT_TRUE(Canvas.BeginParts(Parts));
        const int From = Parts / 2;
        // A wide line off the image: hidden once parts are sealed (it sets no
        // pixel), not before, nor when asked on a sealed part.
        Canvas.Part(0).Pen = {clBlack, 3};
        EXPECT_FALSE(Canvas.Part(0).LineHidden(-10, -10, -9, -9)) << "asked before any part is sealed";
        Pool.Run(Threads, [&](int Thread) {
          for (int Part = From + Thread; Part < Parts; Part += Threads) {
            const auto Range = PartRange(int(Over.Calls.size()), Part - From, Parts - From);
            Replay(Over.Calls, std::size_t(Range.first), std::size_t(Range.second), Canvas.Part(Part));
          }
        });
        Canvas.SealParts(From);
        Canvas.Part(From).Pen = {clBlack, 3};
        EXPECT_FALSE(Canvas.Part(From).LineHidden(-10, -10, -9, -9)) << "asked on a sealed part";
        EXPECT_TRUE(Canvas.Part(0).LineHidden(-10, -10, -9, -9)) << "a line with no pixel on the image";
        std::vector<int> Hidden(std::size_t(Threads), 0), Asked(std::size_t(Threads), 0);
        Pool.Run(Threads, [&](int Thread) {
          for (int Part = Thread; Part < From; Part += Threads) {
            const auto Range = PartRange(int(Under.Calls.size()), Part, From);
            ReplayHiding(Under.Calls, std::size_t(Range.first), std::size_t(Range.second), Canvas.Part(Part),
                         Hidden[std::size_t(Thread)], Asked[std::size_t(Thread)]);
          }
        });
        Canvas.EndParts();
        Canvas.Finish();
        EXPECT_TRUE(Got == Want);
        // A good share of the lines lie under the shapes, the rest not.
        int AllHidden = 0, AllAsked = 0;
        for (int Thread = 0; Thread < Threads; ++Thread) {
          AllHidden += Hidden[std::size_t(Thread)];
          AllAsked += Asked[std::size_t(Thread)];
        }
        EXPECT_GT(AllHidden, AllAsked / 10);
        EXPECT_LT(AllHidden, AllAsked * 9 / 10);
        if (Threads == 1) HiddenOnOne[Parts] = AllHidden;
        EXPECT_EQ(AllHidden, HiddenOnOne[Parts]);
      }
  }
}

TEST(CanvasHiding, AShapeOfASealedPartCoveredAllButAPixelIsStillDrawn) {
  // In a sealed part a shape that the later ones paint over wholly is left
  // out; one they leave a single pixel of must be drawn: a disk whose last
  // row shows below a box, a text whose glyph reaches out of its cell
  // (which a box covers exactly), and, for the contrast, a disk covered
  // wholly.
  const int Width = 80, Height = 60;
  QImage Probe(Width, Height, QImage::Format_RGB32);
  TQtCanvas ProbeCanvas(Probe);
  TTextCells Cells;
  const QFontMetrics Metrics(ProbeCanvas.Font(), &Probe);
  std::string Reaching;  // a text whose glyphs reach out of its cell
  for (const char* Text : {"\xC6\x92", "j", "/", "_", "W"}) {
    const TTextCells::TCell& Cell =
        Cells.CellOf(Text, ProbeCanvas.Font(), Metrics, Probe.dotsPerMeterX(), Probe.dotsPerMeterY());
    if (Cell.Kept && !Cell.Runs.empty() &&
        (Cell.InkLeft < 0 || Cell.InkRight > Cell.Width || Cell.InkTop < 0 || Cell.InkBottom > Cell.Height)) {
      Reaching = Text;
      break;
    }
  }
  struct TCase {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
  };
  const auto Box = [](TCanvas& Canvas, int X1, int Y1, int X2, int Y2) {
    Canvas.Pen = {clRed, 1};
    Canvas.Brush.Color = clRed;
    Canvas.Rectangle(X1, Y1, X2, Y2);
  };
  std::vector<TCase> Cases = {
      {"disk, its last row left", [&](TCanvas& Canvas) {
         Canvas.Pen = {clBlack, 1};
         Canvas.Brush.Color = clBlack;
         Canvas.Ellipse(20, 20, 30, 30);
         Box(Canvas, 19, 19, 31, 29);
       }},
      {"disk covered wholly", [&](TCanvas& Canvas) {
         Canvas.Pen = {clBlack, 1};
         Canvas.Brush.Color = clLime;
         Canvas.Ellipse(20, 20, 30, 30);
         Box(Canvas, 20, 20, 30, 30);
       }},
  };
  if (!Reaching.empty())
    Cases.push_back({"text, its glyph out of the cell left", [&](TCanvas& Canvas) {
                       const TTextCells::TCell& Cell = *Cells.Find(Reaching, Probe.dotsPerMeterX(), Probe.dotsPerMeterY());
                       Canvas.Brush.Color = clWhite;
                       Canvas.TextOut(30, 20, Reaching);
                       Box(Canvas, 30, 20, 30 + Cell.Width, 20 + Cell.Height);
                     }});
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TWorkerPool One(1);
    QImage Want(Width, Height, QImage::Format_RGB32), Got(Width, Height, QImage::Format_RGB32);
    Want.fill(Qt::white);
    Got.fill(Qt::white);
    TQtCanvas AtOnce(Want), InParts(Got);
    AtOnce.SetPool(&One, 1);
    InParts.SetPool(&One, 1);
    Case.Draw(AtOnce);
    AtOnce.Finish();
    // The shapes once, so that the part finds their rows and cell kept.
    Case.Draw(InParts);
    InParts.Finish();
    Got.fill(Qt::white);
    ASSERT_TRUE(InParts.BeginParts(2));
    Case.Draw(InParts.Part(1));
    InParts.SealParts(1);
    InParts.EndParts();
    InParts.Finish();
    EXPECT_TRUE(Got == Want);
  }
  if (Reaching.empty()) GTEST_SKIP() << "the font has no glyph that reaches out of its cell";
}

TEST(CanvasParts, ATextFirstMetInAPartIsDrawnInTheBandItLiesIn) {
  // Disks in a few rows, and among them texts not kept yet, far below: made
  // at EndParts, each in its command's place, where a band must find it.
  const auto Draw = [](TCanvas& Canvas) {
    for (int I = 0; I < 300; ++I) {
      Canvas.Pen = {clBlack, 1};
      Canvas.Brush.Color = clBlack;
      Canvas.Ellipse(I, 20, I + 10, 30);
      if (I % 100 == 50) {
        Canvas.Brush.Color = clWhite;
        Canvas.TextOut(I, 200, "Q" + std::to_string(I));
      }
    }
    // As much work again in the rows of the texts, so that the bands part
    // between the disks and the texts.
    for (int I = 0; I < 300; ++I) {
      Canvas.Brush.Color = RGB(I % 256, 0, 0);
      Canvas.Rectangle(I, 215, I + 10, 225);
    }
  };
  TWorkerPool One(1), Pool(2);
  QImage Want(320, 240, QImage::Format_RGB32), Got(320, 240, QImage::Format_RGB32);
  Want.fill(Qt::white);
  Got.fill(Qt::white);
  TQtCanvas AtOnce(Want), InParts(Got);
  AtOnce.SetPool(&One, 1);
  InParts.SetPool(&Pool, 1);
  Draw(AtOnce);
  AtOnce.Finish();
  ASSERT_TRUE(InParts.BeginParts(1));
  Draw(InParts.Part(0));
  InParts.EndParts();
  InParts.Finish();
  EXPECT_TRUE(Got == Want);
}

INSTANTIATE_TEST_SUITE_P(Images, CanvasParts,
                         testing::Values(PictureCase{"Window", 679, 530, 3000},
                                         PictureCase{"Small", 61, 37, 300},
                                         PictureCase{"CrowdedIntoFewRows", 679, 530, 2000, 3}),
                         TCaseName());

}  // namespace
