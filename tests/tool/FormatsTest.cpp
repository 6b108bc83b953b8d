// Pictures and animations in the format their file's name ends in: each one
// decoded again by the format's own library and set against what "render"
// draws, lossless formats exactly, the others within their bounds; other
// endings refused before any work; files that cannot be written leaving
// nothing behind in every format.
#include <QDir>
#include <QFile>
#include <QImage>

#include "AnimationDecoders.h"
#include "CaseName.h"
#include "HostileFiles.h"
#include "ToolRun.h"
#include "gtest/gtest.h"

namespace {

// A scene of few colours: a swinging chain, a spring that tears on the
// first step.
const std::string Swing =
    "%100#60#0#0#0#1#1#30#%150#70#2.5#0#0#2#0#30#2#30#%200#80#4#0#0#1#1#30#"
    "%40#200#0#0#0#1#4#10#%100#200#0#0#0#1#3#10#";

// A scene of many colours: the chain beside 400 springs between fixed
// vertices, each stretched a little more than the one before (from its rest
// length, green, to three times, red), and so each of a colour of its own.
std::string ManyColoursScene() {
  std::string Text = Swing;
  const int First = 5;  // the chain's vertices come first
  for (int I = 0; I < 400; ++I) {
    const std::string Rest = std::to_string(480.0 / (1 + 1.99 * I / 400));
    const std::string X = std::to_string(250 + I);
    Text += "%" + X + "#20#0#0#0#1#" + std::to_string(First + 2 * I + 1) + "#" + Rest + "#";
    Text += "%" + X + "#500#0#0#0#1#" + std::to_string(First + 2 * I) + "#" + Rest + "#";
  }
  return Text;
}

std::string Start(const std::string& Bytes, std::size_t Count) { return Bytes.substr(0, Count); }

// ---- render ----------------------------------------------------------------

struct TPictureCase {
  const char* Name;
  const char* FileName;
  std::string Signature;  // the file's first bytes
  double MinPsnr;         // 0: the picture is exactly the PNG's
};

const TPictureCase PictureCases[] = {
    {"png", "picture.png", "\x89PNG\r\n\x1A\n", 0},
    {"png_upper_case", "PICTURE.PNG", "\x89PNG\r\n\x1A\n", 0},
    {"bmp", "picture.bmp", "BM", 0},
    {"webp_lossless", "picture.webp", "RIFF", 0},
    {"webp_mixed_case", "picture.WebP", "RIFF", 0},
    {"jpg", "picture.jpg", "\xFF\xD8\xFF", 30},
    {"jpeg_upper_case", "picture.JPEG", "\xFF\xD8\xFF", 30},
};

class RenderFormat : public TToolTest, public testing::WithParamInterface<TPictureCase> {};

TEST_P(RenderFormat, ThePictureIsTheRenderInTheFormatOfTheEnding) {
  const TPictureCase& Case = GetParam();
  const std::vector<std::string> Options = {"--selected", "3", "--decimal-separator", "."};
  const std::string ManyColours = File("many.txt", ManyColoursScene());
  std::vector<std::string> Png = {"render", ManyColours, "--out", Path("reference.png")};
  Png.insert(Png.end(), Options.begin(), Options.end());
  ASSERT_EQ(Run(Png).Status, 0);
  std::vector<std::string> Arguments = {"render", ManyColours, "--out", Path(Case.FileName)};
  Arguments.insert(Arguments.end(), Options.begin(), Options.end());
  const TRun Result = Run(Arguments);
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out + Result.Err, "");

  const std::string Bytes = Read(Case.FileName);
  EXPECT_EQ(Start(Bytes, Case.Signature.size()), Case.Signature);
  if (Case.Signature == "RIFF") {
    EXPECT_EQ(Bytes.substr(8, 8), "WEBPVP8L") << "a lossless WebP";
  }
  const QImage Reference(QString::fromStdString(Path("reference.png")));
  const QImage Picture =
      QImage(QString::fromStdString(Path(Case.FileName))).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Picture.size(), Reference.size());
  if (Case.MinPsnr == 0) {
    EXPECT_EQ(DifferingPixels(Picture, Reference.convertToFormat(QImage::Format_RGB32)), 0);
  } else {
    EXPECT_GE(PeakSignalToNoise(Reference, Picture), Case.MinPsnr);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, RenderFormat, testing::ValuesIn(PictureCases), TCaseName());

// ---- animate ---------------------------------------------------------------

// What a format keeps of the pictures: all of them; all but the colours a
// palette of 256 has no room for; or, in a video, the brightness nearly
// (within 40 dB) and the colours at half the resolution, so that a thin
// coloured line tints the pixels beside it.
enum class TKept { Exactly, ThroughAPalette, AsVideo };

struct TAnimationCase {
  const char* Name;
  const char* FileName;
  bool FewColours;  // the chain without labels, else the chain and the fan with labels
  TKept Kept;
};

const TAnimationCase AnimationCases[] = {
    {"webp", "film.webp", false, TKept::Exactly},
    {"webp_upper_case", "FILM.WEBP", true, TKept::Exactly},
    {"gif_many_colours", "film.gif", false, TKept::ThroughAPalette},
    {"gif_few_colours_exact", "film.gif", true, TKept::Exactly},
    {"gif_upper_case", "film.GIF", true, TKept::Exactly},
    {"mp4", "film.mp4", false, TKept::AsVideo},
    {"mp4_few_colours", "film.mp4", true, TKept::AsVideo},
    {"mp4_mixed_case", "FILM.Mp4", true, TKept::AsVideo},
};

class AnimateFormat : public TToolTest, public testing::WithParamInterface<TAnimationCase> {};

TEST_P(AnimateFormat, EveryFrameIsTheRenderOfItsStepThroughTheFormat) {
  const TAnimationCase& Case = GetParam();
  const std::string Scene = File("scene.txt", Case.FewColours ? Swing : ManyColoursScene());
  // An odd width and height, which a video makes even; a last frame after
  // fewer steps than the others.
  const int Width = 679, Height = 529;
  const std::vector<std::string> Common = {"--decimal-separator", ".", "--size",
                                           std::to_string(Width) + "x" + std::to_string(Height)};
  const std::vector<std::string> Picture = {"--weights", Case.FewColours ? "off" : "on"};
  const int Steps = 10, Every = 3;
  const std::vector<int> FrameSteps = {0, 3, 6, 9, 10};

  std::vector<std::string> Arguments = {"animate", Scene,
                                        "--out",   Path(Case.FileName),
                                        "--steps", std::to_string(Steps),
                                        "--every", std::to_string(Every)};
  for (const auto* Options : {&Common, &Picture})
    Arguments.insert(Arguments.end(), Options->begin(), Options->end());
  const TRun Made = Run(Arguments);
  ASSERT_EQ(Made.Status, 0) << Made.Err;
  EXPECT_EQ(Made.Out + Made.Err, "");
  const TDecodedAnimation Animation = DecodeAnimation(QString::fromStdString(Path(Case.FileName)));
  ASSERT_EQ(Animation.Frames.size(), FrameSteps.size());
  const bool Video = Case.Kept == TKept::AsVideo;
  EXPECT_EQ(Animation.Width, Video ? Width + 1 : Width) << "a video's sides are even";
  EXPECT_EQ(Animation.Height, Video ? Height + 1 : Height);
  if (!Video) {
    EXPECT_EQ(Animation.Loops, 0) << "plays for ever";
  }

  // A GIF counts hundredths of a second, rounding each frame's end.
  const int Rounding = QString(Case.FileName).endsWith(".gif", Qt::CaseInsensitive) ? 5 : 0;
  double BrightnessSum = 0;
  for (std::size_t Frame = 0; Frame < FrameSteps.size(); ++Frame) {
    const int Step = FrameSteps[Frame];
    SCOPED_TRACE("step " + std::to_string(Step));
    // K x 5 ms a frame; the last one ends K steps after its own.
    const int End = (Frame + 1 < FrameSteps.size() ? FrameSteps[Frame + 1] : Step + Every) * 5;
    const TDecodedFrame& Decoded = Animation.Frames[Frame];
    EXPECT_NEAR(Decoded.Start, Step * 5, Rounding);
    EXPECT_NEAR(Decoded.End, End, Rounding);

    std::vector<std::string> StepArguments = {"step", Scene, "--steps", std::to_string(Step)};
    StepArguments.insert(StepArguments.end(), Common.begin(), Common.end());
    const TRun Stepped = Run(StepArguments);
    ASSERT_EQ(Stepped.Status, 0) << Stepped.Err;
    std::vector<std::string> Render = {"render", File("stepped.txt", Stepped.Out), "--out",
                                       Path("stepped.png")};
    for (const auto* Options : {&Common, &Picture})
      Render.insert(Render.end(), Options->begin(), Options->end());
    ASSERT_EQ(Run(Render).Status, 0);
    const QImage Expected =
        QImage(QString::fromStdString(Path("stepped.png"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(ColourCount(Expected) <= 256, Case.FewColours) << ColourCount(Expected) << " colours";

    const QImage& Pixels = Decoded.Pixels;
    switch (Case.Kept) {
      case TKept::Exactly:
        EXPECT_EQ(DifferingPixels(Pixels, Expected), 0);
        break;
      case TKept::ThroughAPalette:
        // Some 400 colours in 256: neighbouring shades share an entry.
        EXPECT_LE(LargestChannelError(Expected, Pixels), 8);
        EXPECT_GE(PeakSignalToNoise(Expected, Pixels), 45);
        break;
      case TKept::AsVideo:
        BrightnessSum += GreyPeakSignalToNoise(VideoLuma(Expected), Decoded.Luma, Expected.rect());
        EXPECT_GE(PeakSignalToNoise(Expected, Pixels, Expected.rect()), 30);
        // The added column and row repeat the last ones.
        EXPECT_LE(LargestChannelError(Pixels.copy(Width, 0, 1, Height), Pixels.copy(Width - 1, 0, 1, Height)),
                  32);
        EXPECT_LE(LargestChannelError(Pixels.copy(0, Height, Width, 1), Pixels.copy(0, Height - 1, Width, 1)),
                  32);
        break;
    }
  }
  if (Video) {
    EXPECT_GE(BrightnessSum / double(FrameSteps.size()), 40) << "mean PSNR of the brightness, in dB";
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, AnimateFormat, testing::ValuesIn(AnimationCases), TCaseName());

// ---- Endings refused -------------------------------------------------------

class OutputEnding : public TToolTest {};

TEST_F(OutputEnding, AnotherEndingIsRefusedBeforeAnyWorkListingTheEndings) {
  const std::string Pictures = ".png, .jpg, .jpeg, .bmp alebo .webp";
  const std::string Animations = ".webp, .gif alebo .mp4";
  const struct {
    const char* Command;
    const char* Out;
    const std::string& Endings;
  } Cases[] = {
      {"render", "picture.tiff", Pictures},    {"render", "picture", Pictures},
      {"render", "picture.png.txt", Pictures}, {"render", "picture.gif", Pictures},
      {"render", "picture.mp4", Pictures},     {"animate", "film.avi", Animations},
      {"animate", "film.png", Animations},     {"animate", "film.webm", Animations},
      {"animate", "film.gif.", Animations},    {"animate", "film", Animations},
  };
  // The scene is not there: the ending is refused before it is looked for.
  const std::string Missing = Path("missing.txt");
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Out);
    const TRun Result = Run({Case.Command, Missing, "--out", Path(Case.Out)});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, std::string("massspring-sim: --out: ") +
                              (std::string(Case.Command) == "render" ? "obrázok" : "animácia") +
                              " sa zapíše do súboru s koncovkou " + Case.Endings + ", nie do „" +
                              Path(Case.Out) + "“\n");
  }
  EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// ---- Each format's limits ---------------------------------------------------

TEST_F(OutputEnding, EachFormatHasItsOwnLimits) {
  const std::string Scene = File("scene.txt", "%1#1#1#0#0#0#");
  const struct {
    const char* Out;
    const char* Size;
    const char* Every;
    std::string Refused;  // empty: written
  } Cases[] = {
      {"a.webp", "16384x2", "4", "--size: animácia WebP môže mať najviac 16383 pixelov na stranu"},
      {"a.gif", "16384x2", "4", ""},
      {"a.mp4", "2x16384", "4", ""},
      {"a.webp", "2x2", "3355443", ""},
      {"a.gif", "2x2", "131070", ""},
      {"a.gif", "2x2", "131071",
       "--every: snímka animácie GIF môže trvať najviac 655350 ms, teda najviac 131070 krokov"},
      {"a.mp4", "2x2", "131071", ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Out) + " " + Case.Size + " every " + Case.Every);
    const TRun Result = Run({"animate", Scene, "--out", Path(Case.Out), "--size", Case.Size, "--every",
                             Case.Every, "--steps", "1"});
    EXPECT_EQ(Result.Status, Case.Refused.empty() ? 0 : 1);
    EXPECT_EQ(Result.Err, Case.Refused.empty() ? "" : "massspring-sim: " + Case.Refused + "\n");
  }
}

// ---- Files that cannot be written ------------------------------------------

struct TFailedFileCase {
  const char* Name;
  const char* Ending;
};
const TFailedFileCase FailedFileCases[] = {{"webp", ".webp"}, {"gif", ".gif"}, {"mp4", ".mp4"}};

class AnimateFailure : public TToolTest, public testing::WithParamInterface<TFailedFileCase> {
 protected:
  QStringList Entries(const QString& Path) const { return EntriesOf(Path); }
};

TEST_P(AnimateFailure, NothingIsLeftAndAnOlderFileStays) {
  const std::string Ending = GetParam().Ending;
  const std::string Good = File("good.txt", Swing);
  const std::string ZeroRest = File("zero.txt", "%100#100#0#0#0#1#1#0#%160#100#2#0#0#1#0#0#");
  const std::string Kept = File("kept" + Ending, "an older animation");
  const std::string Frozen = File("frozen" + Ending, "a read-only animation");
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(Frozen), QFile::ReadOwner));
  const struct {
    std::vector<std::string> Arguments;
    std::string Says;
  } Cases[] = {
      {{"animate", Good, "--out", Path("no/such/folder/a" + Ending)}, "súbor alebo priečinok neexistuje"},
      {{"animate", Good, "--out", Frozen}, "súbor je len na čítanie"},
      // A step fails halfway: what was encoded goes.
      {{"animate", ZeroRest, "--out", Path("a" + Ending), "--steps", "5", "--every", "1"}, "krok 1"},
      {{"animate", ZeroRest, "--out", Kept, "--steps", "5"}, "krok 1"},
  };
  const QStringList Before = Entries(Folder.path());
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Arguments[3]);
    const TRun Result = Run(Case.Arguments);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err.rfind("massspring-sim: ", 0), 0u) << Result.Err;
    EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << "one line";
    EXPECT_NE(Result.Err.find(Case.Says), std::string::npos) << Result.Err;
    EXPECT_EQ(Entries(Folder.path()), Before) << "no animation and no temporary file";
  }
  EXPECT_EQ(Read("kept" + Ending), "an older animation");
  EXPECT_EQ(Read("frozen" + Ending), "a read-only animation");
}

TEST_P(AnimateFailure, AFullDiskIsNamedAsTheCauseAndLeavesNothing) {
  const std::string Ending = GetParam().Ending;
  const TSmallFileSystem Small(QString::fromStdString(Path("small")), "64k");
  if (!Small.Missing().empty()) GTEST_SKIP() << Small.Missing();
  // The cloth falling and tearing for 400 steps takes far more than 64 KiB
  // in every format.
  const std::string Out = Small.Path().toStdString() + "/film" + Ending;
  const std::string Cloth = std::string(MASSSPRING_SAMPLES_DIR) + "/tearing.txt";
  const TRun Result = Run({"animate", Cloth, "--out", Out, "--steps", "400", "--every", "1"});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err, "massspring-sim: Súbor „" + Out + "“ sa nedá zapísať: na disku už nie je miesto.\n");
  EXPECT_TRUE(Entries(Small.Path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, AnimateFailure, testing::ValuesIn(FailedFileCases), TCaseName());

}  // namespace
