// "Súbor → Nahrať animáciu…": the drawing area recorded into a WebP, a GIF
// or an MP4 while the animation runs, at single steps and at changes made
// with the mouse; the file decoded again and set against the pictures the
// drawing area showed. The recording's queue of frames on its own, a file
// that cannot be written, an encoder that fails or cannot keep up, and the
// ends a recording comes to.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "AnimationDecoders.h"
#include "HostileFiles.h"
#include "WindowTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Raster.h"
#include "platform/core/SlovakCount.h"
#include "platform/widgets/FileDialogs.h"
#include "recording/Recording.h"
#include "scene/MotionOverlay.h"
#include "window/recording/RecordingDialog.h"

namespace {

// ---- The queue of frames, with a file that only notes what it is given ----

// Notes every frame and its time; each Add waits while Hold is set.
class TNotingFile : public TAnimationFile {
 public:
  struct TNotes {
    std::mutex Lock;
    std::condition_variable Released;
    bool Hold = false;
    int HoldFrom = 1;                          // Hold holds this call of Add and those after
    int Entered = 0;                           // calls of Add so far, held or not
    std::vector<std::pair<QRgb, int>> Frames;  // the top left pixel and the time
    int End = -1;                              // Finish's end, once it was called
  };
  explicit TNotingFile(TNotes& Notes) : FNotes(Notes) {}
  void Add(const QImage& Frame, int Milliseconds) override {
    std::unique_lock<std::mutex> Hold(FNotes.Lock);
    const int Call = ++FNotes.Entered;
    FNotes.Released.notify_all();
    FNotes.Released.wait(Hold, [this, Call] { return !FNotes.Hold || Call < FNotes.HoldFrom; });
    FNotes.Frames.emplace_back(Frame.pixel(0, 0), Milliseconds);
  }
  void Finish(int EndMilliseconds) override { FNotes.End = EndMilliseconds; }

 private:
  TNotes& FNotes;
};

QImage Filled(QRgb Colour, int Width = 4, int Height = 3) {
  QImage Picture(Width, Height, QImage::Format_RGB32);
  Picture.fill(Colour);
  return Picture;
}

TEST(RecordingQueue, FramesKeepTheirOrderAndTimesAndAFullQueueRefusesTheNext) {
  TNotingFile::TNotes Notes;
  Notes.Hold = true;
  TRecording Recording(std::make_unique<TNotingFile>(Notes), 4, 3, 20, 2);
  // The encoder takes the first frame and waits in it; two more fill the
  // queue; the fourth finds it full.
  EXPECT_TRUE(Recording.Add(Filled(1)));
  {
    std::unique_lock<std::mutex> Hold(Notes.Lock);
    ASSERT_TRUE(Notes.Released.wait_for(Hold, std::chrono::seconds(10), [&] { return Notes.Entered == 1; }));
  }
  EXPECT_TRUE(Recording.Add(Filled(2)));
  EXPECT_TRUE(Recording.Add(Filled(3)));
  EXPECT_FALSE(Recording.Add(Filled(4))) << "the queue is bounded";
  EXPECT_EQ(Recording.Frames(), 3);
  EXPECT_EQ(Recording.Milliseconds(), 60);
  {
    const std::lock_guard<std::mutex> Hold(Notes.Lock);
    Notes.Hold = false;
  }
  Notes.Released.notify_all();
  Recording.Finish();
  const std::vector<std::pair<QRgb, int>> Expected = {{0xFF000001u, 0}, {0xFF000002u, 20}, {0xFF000003u, 40}};
  EXPECT_EQ(Notes.Frames, Expected);
  EXPECT_EQ(Notes.End, 60);
}

TEST(RecordingQueue, AFrameOfAnotherSizeIsCutOrFilledWithWhite) {
  TNotingFile::TNotes Notes;
  QImage Seen;
  {
    TRecording Recording(std::make_unique<TNotingFile>(Notes), 4, 3, 20, 8);
    Recording.Add(Filled(qRgb(1, 2, 3), 2, 5));
    Seen = Recording.LastFrame();
    Recording.Finish();
  }
  ASSERT_EQ(Seen.size(), QSize(4, 3));
  EXPECT_EQ(Seen.pixel(1, 2), qRgb(1, 2, 3));
  EXPECT_EQ(Seen.pixel(2, 0), qRgb(255, 255, 255));
}

TEST(RecordingQueue, DestroyedUnfinishedItNeverFinishesTheFile) {
  TNotingFile::TNotes Notes;
  {
    TRecording Recording(std::make_unique<TNotingFile>(Notes), 4, 3, 20, 8);
    Recording.Add(Filled(1));
  }
  EXPECT_EQ(Notes.End, -1);
}

// Ended, the recording returns at once and the encoder writes what waits on
// its own thread; cancelled, it drops what still waits and completes the
// file with the frames written, at least the first.
TEST(RecordingQueue, EndReturnsAtOnceAndCancelKeepsTheFramesWritten) {
  struct TCase {
    const char* Name;
    int HeldAt;     // the frame the encoder is held in (counted from 1)
    int Queued;     // frames taken
    bool Cancel;
    int Written;    // frames in the file
  } Cases[] = {
      {"end_writes_every_frame", 2, 5, false, 5},
      {"cancel_keeps_the_frames_written", 3, 6, true, 3},
      {"cancel_in_the_first_keeps_the_first", 1, 4, true, 1},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TNotingFile::TNotes Notes;
    Notes.Hold = true;
    Notes.HoldFrom = Case.HeldAt;
    TRecording Recording(std::make_unique<TNotingFile>(Notes), 4, 3, 20, 16);
    // The encoder writes frames until it is held in frame HeldAt.
    for (int Frame = 1; Frame <= Case.Queued; ++Frame) ASSERT_TRUE(Recording.Add(Filled(QRgb(Frame))));
    {
      std::unique_lock<std::mutex> Hold(Notes.Lock);
      ASSERT_TRUE(Notes.Released.wait_for(Hold, std::chrono::seconds(10),
                                          [&] { return Notes.Entered == Case.HeldAt; }));
    }
    EXPECT_EQ(Recording.Written(), Case.HeldAt - 1);
    if (Case.Cancel)
      Recording.Cancel();
    else
      Recording.End();
    // Returned with the encoder still held.
    EXPECT_FALSE(Recording.Ended());
    EXPECT_FALSE(Recording.Add(Filled(9))) << "no frame after the end";
    {
      const std::lock_guard<std::mutex> Hold(Notes.Lock);
      Notes.Hold = false;
    }
    Notes.Released.notify_all();
    Recording.Finish();
    EXPECT_TRUE(Recording.Ended());
    EXPECT_EQ(Recording.Written(), Case.Written);
    ASSERT_EQ(int(Notes.Frames.size()), Case.Written);
    EXPECT_EQ(Notes.Frames.back(), std::make_pair(0xFF000000u | QRgb(Case.Written), 20 * (Case.Written - 1)));
    EXPECT_EQ(Notes.End, 20 * Case.Written);
  }
}

// ---- The window ----------------------------------------------------------

// A scene of few colours, which a GIF holds exactly: a chain swinging from
// a fixed vertex.
const char* const Swing =
    "%100#60#0#0#0#1#1#30#%150#70#2.5#0#0#2#0#30#2#30#%200#80#4#0#0#1#1#30#"
    "%40#200#0#0#0#1#4#10#%100#200#0#0#0#1#3#10#";

class WindowRecording : public TWindowTest {
 protected:
  // Answers the question of K, once it comes up, with Every (or cancels it).
  void AnswerEvery(int Every, bool Ok = true) {
    auto* Poll = new QTimer(&Form());
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [this, Poll, Every, Ok] {
      auto* Dialog = dynamic_cast<TRecordingDialog*>(QApplication::activeModalWidget());
      if (Dialog == nullptr) return;
      Poll->stop();
      Poll->deleteLater();
      FEveryShown = Dialog->EveryTicks->value();
      Dialog->EveryTicks->setValue(Every);
      if (Ok)
        Dialog->accept();
      else
        Dialog->reject();
    });
    Poll->start();
  }

  // "Súbor → Nahrať animáciu…" with the file typed in the chooser and K.
  // (The chooser opens with that name too: one it opens with that exists
  // could be selected after the typing, once the folder is read.)
  void StartRecording(const QString& FileName, int Every) {
    Form().RecordDialog1.FileName = FileName;
    Dialogs.ExpectFile(FileName);
    AnswerEvery(Every);
    ClickMenuItem(Qt::Key_S, Form().Nahratanimaciu1);
  }

  // "Zastaviť nahrávanie", and the wait for the file, which is completed in
  // the background.
  void StopRecording() {
    ClickMenuItem(Qt::Key_S, Form().Nahratanimaciu1);
    EXPECT_TRUE(WaitFor([&] { return !Form().WritingRecording(); }, 10000));
  }

  void LoadSwing() {
    Scene().LoadFromText(Swing, true);
    Form().Document().Draw();
  }

  QImage Shown() { return Form().Image1->Picture().Bitmap().convertToFormat(QImage::Format_RGB32); }

  int FEveryShown = 0;
};

struct TWindowFormatCase {
  const char* Name;
  const char* FileName;
  bool Exact;  // else a video: the brightness within 40 dB
};

const TWindowFormatCase WindowFormatCases[] = {
    {"webp", "film.webp", true},
    {"gif", "film.gif", true},
    {"mp4", "film.mp4", false},
    {"mp4_upper_case", "film.MP4", false},
};

class WindowRecordingFormat : public WindowRecording,
                              public testing::WithParamInterface<TWindowFormatCase> {};

TEST_P(WindowRecordingFormat, FramesAreTheDrawingAreasPicturesOfTicksStepsAndMouseChanges) {
  const TWindowFormatCase& Case = GetParam();
  LoadSwing();
  const QSize Area = Form().Image1->size();
  const int Every = 2;
  // The picture after every tick of the animation, taken right after the
  // window's own handler.
  std::vector<QImage> Ticks;
  bool Counting = false;
  QObject::connect(Form().Timer1, &QTimer::timeout, &Form(), [&] {
    if (Counting) Ticks.push_back(Shown());
  });

  std::vector<QImage> Expected = {Shown()};
  StartRecording(TempPath(Case.FileName), Every);
  ASSERT_TRUE(Form().Recording());
  EXPECT_EQ(FEveryShown, 4) << "K is 4 at first";
  EXPECT_EQ(Form().Nahratanimaciu1->text(), TForm1::StopRecordingCaption);
  EXPECT_TRUE(Form().RecordingMark->isVisible());
  EXPECT_EQ(Form().Image1->size(), Area) << "the mark takes no room from the drawing area";

  // Two single steps, each a frame.
  for (int Step = 0; Step < 2; ++Step) {
    Key(Qt::Key_F6);
    Expected.push_back(Shown());
  }
  // Ticks of the running animation: every second one.
  Counting = true;
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitForTicks(7));
  Key(Qt::Key_F5);
  Counting = false;
  for (std::size_t Tick = Every - 1; Tick < Ticks.size(); Tick += Every) Expected.push_back(Ticks[Tick]);
  // A vertex added with the mouse while the animation is stopped, and a
  // press on it that changes nothing.
  ChooseMode(Form().RadioButton1);
  Click(400, 300);
  Expected.push_back(Shown());
  ChooseMode(Form().RadioButton4);
  Click(600, 100);
  // The mark counts the frames.
  const QString Count = QString::fromStdString(CountOf(int(Expected.size()), NounFrame));
  EXPECT_TRUE(WaitFor([&] { return Form().RecordingMark->text().contains(Count); }))
      << Form().RecordingMark->text().toStdString() << ", not " << Count.toStdString();
  EXPECT_TRUE(Form().RecordingMark->text().startsWith(QStringLiteral("● Nahrávanie: ")));

  StopRecording();
  EXPECT_FALSE(Form().Recording());
  EXPECT_EQ(Form().Nahratanimaciu1->text(), TForm1::RecordCaption);
  EXPECT_FALSE(Form().RecordingMark->isVisible());

  const TDecodedAnimation Animation = DecodeAnimation(TempPath(Case.FileName));
  ASSERT_EQ(Animation.Frames.size(), Expected.size());
  double Brightness = 0;
  for (std::size_t Frame = 0; Frame < Expected.size(); ++Frame) {
    SCOPED_TRACE("frame " + std::to_string(Frame));
    const TDecodedFrame& Decoded = Animation.Frames[Frame];
    // Every frame lasts K ticks of 5 ms.
    EXPECT_EQ(Decoded.Start, int(Frame) * Every * 5);
    EXPECT_EQ(Decoded.End, int(Frame + 1) * Every * 5);
    if (Case.Exact) {
      EXPECT_EQ(DifferingPixels(Decoded.Pixels, Expected[Frame]), 0);
    } else {
      Brightness += GreyPeakSignalToNoise(VideoLuma(Expected[Frame]), Decoded.Luma, Expected[Frame].rect());
    }
  }
  if (!Case.Exact) {
    EXPECT_GE(Brightness / double(Expected.size()), 40) << "mean PSNR of the brightness, in dB";
  }
  EXPECT_LE(ColourCount(Expected.back()), 256) << "a GIF holds the pictures exactly";
}

INSTANTIATE_TEST_SUITE_P(Formats, WindowRecordingFormat, testing::ValuesIn(WindowFormatCases), TCaseName());

TEST_F(WindowRecording, ThePathsAndArrowsShownAreInTheFrames) {
  LoadSwing();
  Form().Document().Inspect(2);
  Form().Drahy1->trigger();
  std::vector<QImage> Expected = {Shown()};
  StartRecording(TempPath("film.webp"), 1);
  for (int Step = 0; Step < 6; ++Step) {
    // The arrows switched on while stopped: a frame of its own.
    if (Step == 3) {
      Form().Vektoryrychlosti1->trigger();
      Expected.push_back(Shown());
    }
    Key(Qt::Key_F6);
    Expected.push_back(Shown());
  }
  StopRecording();
  const QImage& Last = Expected.back();
  int Paths = 0, Arrows = 0;
  for (int Y = 0; Y < Last.height(); ++Y)
    for (int X = 0; X < Last.width(); ++X) {
      Paths += (Last.pixel(X, Y) | 0xFF000000u) == PixelOf(TMotionOverlay::PathColor);
      Arrows += (Last.pixel(X, Y) | 0xFF000000u) == PixelOf(TMotionOverlay::ArrowColor);
    }
  EXPECT_GT(Paths, 0);
  EXPECT_GT(Arrows, 0);
  const TDecodedAnimation Animation = DecodeAnimation(TempPath("film.webp"));
  ASSERT_EQ(Animation.Frames.size(), Expected.size());
  for (std::size_t Frame = 0; Frame < Expected.size(); ++Frame)
    EXPECT_EQ(DifferingPixels(Animation.Frames[Frame].Pixels, Expected[Frame]), 0) << "frame " << Frame;
}

// A file that notes nothing and takes its time over every frame, or fails
// at the second: an encoder that cannot keep up, or one that breaks down.
class TSlowFile : public TAnimationFile {
 public:
  TSlowFile(std::unique_ptr<TAnimationFile> File, int DelayMs, bool FailSecond)
      : FFile(std::move(File)), FDelayMs(DelayMs), FFailSecond(FailSecond) {}
  void Add(const QImage& Frame, int Milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(FDelayMs));
    if (FFailSecond && ++FAdded == 2)
      throw EInOutError("Súbor „x“ sa nedá zapísať: na disku už nie je miesto.");
    FFile->Add(Frame, Milliseconds);
  }
  void Finish(int EndMilliseconds) override { FFile->Finish(EndMilliseconds); }

 private:
  std::unique_ptr<TAnimationFile> FFile;
  int FDelayMs;
  bool FFailSecond;
  int FAdded = 0;
};

TEST_F(WindowRecording, AFileThatCannotBeWrittenIsReportedWhenTheRecordingStarts) {
  LoadSwing();
  const QString Frozen = TempPath("frozen.webp");
  WriteBytes(Frozen, "an older animation");
  ASSERT_TRUE(QFile::setPermissions(Frozen, QFile::ReadOwner));
  const TSmallFileSystem ReadOnly(TempPath("read-only"), "64k");
  if (!ReadOnly.Missing().empty()) GTEST_SKIP() << ReadOnly.Missing();
  ASSERT_TRUE(ReadOnly.MakeReadOnly());
  const struct {
    QString FileName;
    bool Exists;
    QString Cause;
  } Cases[] = {
      {Frozen, true, QStringLiteral("súbor je len na čítanie")},
      {ReadOnly.Path() + "/film.mp4", false, QStringLiteral("súborový systém je len na čítanie")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.FileName.toStdString());
    Dialogs.ClearSeen();
    Form().RecordDialog1.FileName = Case.FileName;
    Dialogs.ExpectFile(Case.FileName);
    if (Case.Exists) Dialogs.Expect(TAnswer::ClickOk);  // replace it?
    // Refused before K is asked.
    Dialogs.Expect(TAnswer::ClickOk);
    ClickMenuItem(Qt::Key_S, Form().Nahratanimaciu1);
    const QStringList Messages = Dialogs.MessageTexts();
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages.back(), "Súbor „" + Case.FileName + "“ sa nedá zapísať: " + Case.Cause + ".");
    EXPECT_EQ(Dialogs.Seen().back().Icon, QMessageBox::Critical);
    EXPECT_FALSE(Form().Recording());
    EXPECT_EQ(Form().Nahratanimaciu1->text(), TForm1::RecordCaption);
  }
  EXPECT_EQ(ReadBytes(Frozen), "an older animation");
  EXPECT_EQ(EntriesOf(TempDir.path()), QStringList({"frozen.webp", "read-only"}));
  EXPECT_TRUE(EntriesOf(ReadOnly.Path()).isEmpty());
}

TEST_F(WindowRecording, ATargetThatIsNoRegularFileIsRefusedBeforeItOpensAndTheNextChooserStartsAtHome) {
  LoadSwing();
  const QString Pipe = TempPath("pipe.webp");
  ASSERT_TRUE(MakeNamedPipe(Pipe));
  const struct {
    QString FileName;
    QString Cause;
  } Cases[] = {
      {Pipe,
       QStringLiteral("je to pomenovaná rúra, nie obyčajný súbor")},  // opened, it would wait for a reader
      {TempPath("null.mp4"),
       QStringLiteral("je to znakové zariadenie, nie obyčajný súbor")},  // a link to one
  };
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), TempPath("null.mp4")));
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.FileName.toStdString());
    Dialogs.ClearSeen();
    Form().RecordDialog1.FileName = Case.FileName;
    Dialogs.ExpectFile(Case.FileName);
    Dialogs.Expect(TAnswer::ClickOk);  // no question before the refusal
    ClickMenuItem(Qt::Key_S, Form().Nahratanimaciu1);
    EXPECT_EQ(Dialogs.MessageTexts(),
              QStringList{"Súbor „" + Case.FileName + "“ sa nedá zapísať: " + Case.Cause + "."});
    EXPECT_FALSE(Form().Recording());
    // Offered again, the chooser starts in the user's folder with the name.
    Dialogs.ClearSeen();
    Dialogs.ExpectFileCancel();
    ClickMenuItem(Qt::Key_S, Form().Nahratanimaciu1);
    ASSERT_EQ(Dialogs.Seen().size(), 1u);
    EXPECT_EQ(QDir(Dialogs.Seen()[0].Directory), QDir(UserFolder()));
    EXPECT_EQ(Dialogs.Seen()[0].PresetName, QFileInfo(Case.FileName).fileName());
  }
  EXPECT_EQ(EntriesOf(TempDir.path()), QStringList({"null.mp4", "pipe.webp"}));
}

TEST_F(WindowRecording, TheMarkShowsWholeBesideTheMenusAtAnyWidthOfTheWindow) {
  LoadSwing();
  StartRecording(TempPath("mark.webp"), 1);
  for (int Step = 0; Step < 148; ++Step) Key(Qt::Key_F6);  // "149 snímok, 0,7 s"
  QMenuBar& Menus = *Form().menuBar();
  int MenusEnd = 0;
  for (QAction* Menu : Menus.actions()) MenusEnd = qMax(MenusEnd, Menus.actionGeometry(Menu).right());
  const QFont Larger(Form().font().family(), Form().font().pointSize() * 2);
  for (const bool Large : {false, true}) {
    if (Large) Form().RecordingMark->setFont(Larger);  // as at a scale of 2
    for (const int Width : {TForm1::DesignClientWidth, Form().minimumWidth()}) {
      SCOPED_TRACE(testing::Message() << Width << (Large ? " large" : ""));
      Form().resize(Width, Form().height());
      QTest::qWait(250);  // the mark is brought up to date ten times a second
      const QLabel& Mark = *Form().RecordingMark;
      EXPECT_TRUE(Mark.isVisible());
      EXPECT_GE(Mark.width(), Mark.fontMetrics().horizontalAdvance(Mark.text()) +
                                  Mark.contentsMargins().left() + Mark.contentsMargins().right())
          << Mark.text().toStdString() << " cut off";
      const QRect OnBar(Mark.mapTo(&Menus, QPoint(0, 0)), Mark.size());
      EXPECT_GT(OnBar.left(), MenusEnd) << "over the menus";
      EXPECT_LE(OnBar.right(), Menus.width());
      EXPECT_TRUE(Mark.text().contains(QStringLiteral(" s"))) << Mark.text().toStdString();
      EXPECT_TRUE(Mark.toolTip().startsWith(QStringLiteral("● Nahrávanie: 149 snímok, 0")))
          << Mark.toolTip().toStdString();
    }
  }
  Form().RecordingMark->setFont(QFont());
  Form().resize(TForm1::DesignClientWidth, Form().height());
  StopRecording();
}

TEST_F(WindowRecording, ANameWithoutAnEndingGetsTheChosenTypesAndCancelRecordsNothing) {
  LoadSwing();
  // Cancelled at K: nothing starts, nothing is written.
  Form().RecordDialog1.FileName = TempPath("film");
  Dialogs.ExpectFile(TempPath("film"));
  AnswerEvery(3, false);
  ClickMenuItem(Qt::Key_S, Form().Nahratanimaciu1);
  EXPECT_FALSE(Form().Recording());
  EXPECT_TRUE(EntriesOf(TempDir.path()).isEmpty());

  // The chooser offers the three formats; a name without one of their
  // endings gets the first's.
  StartRecording(TempPath("film"), 3);
  EXPECT_EQ(FEveryShown, 4) << "a cancelled K is not kept";
  ASSERT_FALSE(Dialogs.Seen().empty());
  const TSeenDialog& Chooser = Dialogs.Seen().back();
  EXPECT_EQ(Chooser.AcceptMode, QFileDialog::AcceptSave);
  EXPECT_EQ(Chooser.NameFilters,
            QStringList({"Animácia WebP (*.webp)", "Animácia GIF (*.gif)", "Video MP4 (*.mp4)"}));
  StopRecording();
  EXPECT_EQ(EntriesOf(TempDir.path()), QStringList{"film.webp"});
  EXPECT_EQ(DecodeAnimation(TempPath("film.webp")).Frames.size(), 1u);
  // The next recording starts with the K chosen last.
  StartRecording(TempPath("again.gif"), 3);
  EXPECT_EQ(FEveryShown, 3);
  StopRecording();
}

TEST_F(WindowRecording, LoadingAnotherSceneOrClosingTheWindowFinishesTheFileFirst) {
  LoadSwing();
  const QString SceneFile = TempPath("swing.txt");
  WriteBytes(SceneFile, Swing);
  StartRecording(TempPath("before-load.mp4"), 1);
  Key(Qt::Key_F6);
  Dialogs.ExpectFile(SceneFile);
  Key(Qt::Key_F3);
  EXPECT_FALSE(Form().Recording());
  EXPECT_TRUE(WaitFor([&] { return !Form().WritingRecording(); }, 10000));
  EXPECT_EQ(DecodeAnimation(TempPath("before-load.mp4")).Frames.size(), 2u);

  StartRecording(TempPath("before-close.gif"), 1);
  Key(Qt::Key_F6);
  Key(Qt::Key_F6);
  Dialogs.Expect(TAnswer::ClickOk);  // quit?
  Form().close();
  // The window goes once the file is complete, asking nothing more.
  EXPECT_TRUE(WaitFor([&] { return !Form().isVisible(); }, 10000));
  EXPECT_TRUE(Dialogs.AllAnswered());
  EXPECT_EQ(DecodeAnimation(TempPath("before-close.gif")).Frames.size(), 3u);
}

TEST_F(WindowRecording, AnEncoderThatCannotKeepUpStopsTheRecordingAndKeepsAPlayableFile) {
  LoadSwing();
  Form().MaxQueuedFrames = 2;
  Form().OpenAnimationFile = [](const QString& FileName, int Width, int Height, int FrameMilliseconds) {
    return std::make_unique<TSlowFile>(TAnimationFile::Open(FileName, Width, Height, FrameMilliseconds), 300,
                                       false);
  };
  StartRecording(TempPath("slow.webp"), 4);
  // A single step takes far less than the encoder's 300 ms a frame: the
  // queue of two is full within a few.
  Dialogs.Expect(TAnswer::ClickOk);
  for (int Step = 0; Step < 6 && Form().Recording(); ++Step) Key(Qt::Key_F6);
  EXPECT_FALSE(Form().Recording());
  // The message comes once the file is complete.
  EXPECT_TRUE(WaitFor([&] { return Dialogs.AllAnswered() && !Form().WritingRecording(); }, 10000));
  const QStringList Messages = Dialogs.MessageTexts();
  ASSERT_EQ(Messages.size(), 1);
  const QString Message = Messages[0];
  EXPECT_TRUE(Message.startsWith("Nahrávanie sa zastavilo: kódovanie nestíhalo snímky. Súbor „" +
                                 TempPath("slow.webp") +
                                 "“ je dokončený a dá sa prehrať; sú v ňom všetky snímky nahraté dovtedy ("))
      << Message.toStdString();
  const int Frames = int(DecodeAnimation(TempPath("slow.webp")).Frames.size());
  // Two waited, and the encoder may have taken the first one by then.
  EXPECT_GE(Frames, 2);
  EXPECT_LE(Frames, 3);
  EXPECT_TRUE(Message.endsWith("(" + QString::number(Frames) + ")."));
}

TEST_F(WindowRecording, AnEncoderThatFailsEndsTheRecordingAndLeavesNoFile) {
  LoadSwing();
  const QString Kept = TempPath("kept.gif");
  WriteBytes(Kept, "an older animation");
  Form().OpenAnimationFile = [](const QString& FileName, int Width, int Height, int FrameMilliseconds) {
    return std::make_unique<TSlowFile>(TAnimationFile::Open(FileName, Width, Height, FrameMilliseconds), 0,
                                       true);
  };
  Form().RecordDialog1.FileName = Kept;
  Dialogs.ExpectFile(Kept);
  Dialogs.Expect(TAnswer::ClickOk);  // replace it?
  AnswerEvery(4);
  ClickMenuItem(Qt::Key_S, Form().Nahratanimaciu1);
  ASSERT_TRUE(Form().Recording());
  // The failure is reported once it happens, with no frame to come.
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F6);
  EXPECT_TRUE(WaitFor([&] { return !Form().Recording(); }));
  EXPECT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  EXPECT_EQ(
      Dialogs.MessageTexts().back(),
      "Súbor „x“ sa nedá zapísať: na disku už nie je miesto. Nahrávanie sa zastavilo a súbor sa nezapísal.");
  EXPECT_EQ(ReadBytes(Kept), "an older animation");
  EXPECT_EQ(EntriesOf(TempDir.path()), QStringList{"kept.gif"});
}

// An encoder held in its work: a file whose Add waits while Gate is shut.
struct TGate {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Shut = true;
  int Entered = 0;
};

class THeldFile : public TAnimationFile {
 public:
  THeldFile(std::unique_ptr<TAnimationFile> File, TGate& Gate) : FFile(std::move(File)), FGate(Gate) {}
  void Add(const QImage& Frame, int Milliseconds) override {
    {
      std::unique_lock<std::mutex> Hold(FGate.Lock);
      ++FGate.Entered;
      FGate.Changed.notify_all();
      FGate.Changed.wait(Hold, [this] { return !FGate.Shut; });
    }
    FFile->Add(Frame, Milliseconds);
  }
  void Finish(int EndMilliseconds) override { FFile->Finish(EndMilliseconds); }

 private:
  std::unique_ptr<TAnimationFile> FFile;
  TGate& FGate;
};

struct TStuckCase {
  const char* Name;
  bool Close;  // the window closed while the file is written
};

class StuckEncoder : public WindowRecording, public testing::WithParamInterface<TStuckCase> {};

// Behind an encoder that writes nothing at all, a full queue stops the
// recording at once, and stopping never waits for the encoder: the window
// goes on answering (steps, a drawn vertex), shows what remains to be
// written with "Zrušiť", and "Zrušiť" leaves a file that plays with the
// frames written. A closed window stays until then, and then goes.
TEST_P(StuckEncoder, TheWindowAnswersAndZrusitKeepsAPlayableFile) {
  LoadSwing();
  TGate Gate;
  Form().MaxQueuedFrames = 3;
  Form().OpenAnimationFile = [&Gate](const QString& FileName, int Width, int Height, int FrameMilliseconds) {
    return std::make_unique<THeldFile>(TAnimationFile::Open(FileName, Width, Height, FrameMilliseconds), Gate);
  };
  StartRecording(TempPath("stuck.webp"), 4);
  ASSERT_TRUE(Form().Recording());
  {
    std::unique_lock<std::mutex> Hold(Gate.Lock);
    ASSERT_TRUE(Gate.Changed.wait_for(Hold, std::chrono::seconds(10), [&] { return Gate.Entered == 1; }));
  }
  // The encoder holds the first frame; three steps fill the queue, the
  // fourth finds it full and ends the recording on the spot.
  for (int Step = 0; Step < 3; ++Step) Key(Qt::Key_F6);
  ASSERT_TRUE(Form().Recording());
  Key(Qt::Key_F6);
  EXPECT_FALSE(Form().Recording()) << "a full queue takes no more frames";
  EXPECT_EQ(Form().Nahratanimaciu1->text(), TForm1::RecordCaption);
  EXPECT_TRUE(Form().WritingRecording());

  // The window answers while the encoder is stuck.
  const std::string Before = Scene().SaveToText();
  Key(Qt::Key_F6);
  EXPECT_NE(Scene().SaveToText(), Before) << "a step is made";
  ChooseMode(Form().RadioButton1);
  Click(400, 300);
  EXPECT_EQ(Scene().Particles().size(), 6u) << "a vertex is added";
  if (GetParam().Close) {
    Dialogs.Expect(TAnswer::ClickOk);  // quit?
    EXPECT_FALSE(Form().close());
    EXPECT_TRUE(Form().isVisible()) << "the window waits for the file";
    Key(Qt::Key_F6);
    EXPECT_TRUE(Dialogs.AllAnswered());
  }

  // After a moment the progress of the writing shows, with "Zrušiť".
  QProgressDialog* Progress = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    Progress = Form().findChild<QProgressDialog*>(QStringLiteral("RecordingEnd"));
    return Progress != nullptr && Progress->isVisible();
  }));
  EXPECT_FALSE(Progress->isModal()) << "the window stays usable";
  EXPECT_EQ(Progress->labelText(),
            "Zapisujú sa snímky nahrávky do súboru „" + TempPath("stuck.webp") + "“: 0 z 4.");
  auto* Cancel = Progress->findChild<QPushButton*>();
  ASSERT_NE(Cancel, nullptr);
  EXPECT_EQ(Cancel->text(), QStringLiteral("Zrušiť"));
  QTest::mouseClick(Cancel, Qt::LeftButton);
  EXPECT_TRUE(Form().WritingRecording()) << "the frame in the encoder is still being written";
  {
    const std::lock_guard<std::mutex> Hold(Gate.Lock);
    Gate.Shut = false;
  }
  Gate.Changed.notify_all();
  EXPECT_TRUE(WaitFor([&] { return !Form().WritingRecording(); }, 10000));
  const QProgressDialog* Left = Form().findChild<QProgressDialog*>(QStringLiteral("RecordingEnd"));
  EXPECT_TRUE(Left == nullptr || !Left->isVisible()) << "the progress is gone";
  EXPECT_EQ(Dialogs.MessageTexts(), GetParam().Close ? QStringList{TForm1::CloseQuestion} : QStringList())
      << "a cancel is the user's own: no message";
  EXPECT_EQ(Form().isVisible(), !GetParam().Close);
  EXPECT_EQ(DecodeAnimation(TempPath("stuck.webp")).Frames.size(), 1u) << "the frame written, and it plays";
  EXPECT_EQ(EntriesOf(TempDir.path()), QStringList{"stuck.webp"});
}

INSTANTIATE_TEST_SUITE_P(Ends, StuckEncoder,
                         testing::Values(TStuckCase{"stopped", false}, TStuckCase{"closed", true}), TCaseName());

}  // namespace
