// The window's handlers: each reads the controls and calls TSceneDocument or
// the chosen mode's mouse tool; the drawing area is repainted from the
// document's notice (SceneChanged). The form's description is in
// Unit1Form.cpp.
#include "window/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/qt/TextFile.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MessageDlg.h"
#include "platform/widgets/ProgressDialog.h"
#include "scene/Physics.h"
#include "scene/SceneFile.h"
#include "window/help/HelpWindow.h"
#include "window/inspector/InspectorWindow.h"
#include "window/physics/PhysicsDialog.h"
#include "window/plot/PlotWindow.h"
#include "window/recording/RecordingDialog.h"
#include "window/recording/RecordingEnd.h"
#include "window/shapes/ShapeDialog.h"
#include "window/shapes/ShapePlace.h"
#include "window/time/Speed.h"
#include "window/time/TimelineWindow.h"
#include "window/tools/MoveTool.h"

// ---- The window itself ----

void TForm1::FormCreate() {
  FRandom.seed(std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));

  // The drawing area starts white; its first use makes the bitmap as large
  // as the control.
  TCanvas& Canvas = Image1->Canvas();
  Canvas.Reset();
  Canvas.Rectangle(-1, -1, Image1->ClientWidth() + 1, Image1->ClientHeight() + 1);

  FDocument = std::make_unique<TSceneDocument>(Image1);
  Image1->OnRedraw = [this] { FDocument->Draw(); };
  MassSpring = &FDocument->Scene();
  FDocument->Select(-1);
}

void TForm1::FormResize() {
  if (!FDocument) return;
  if (FView) FView->Resized();
  Image1->SizePicture();
  // The bitmap has its new size, to be drawn again whether the bounds moved
  // or not.
  RepaintAfter(FDocument->Together([&] { FDocument->UpdateBounds(); }));
}

void TForm1::SceneChanged(TSceneChanges Changes) {
  if (Changes & TSceneChange::History) UpdateHistoryActions();
  // A step has drawn the scene itself.
  if (Changes & PictureChanges) FDocument->Draw();
}

void TForm1::RepaintAfter(TSceneChanges Changes) {
  // The events that repaint whatever they changed (a press, a move that
  // follows the pointer, a change of mode, a resize): drawn here unless
  // their notice has drawn already.
  if (!(Changes & PictureChanges)) FDocument->Draw();
}

void TForm1::FormClose(TCloseAction& Action) {
  if (!MessageDlg(this, CloseQuestion)) Action = caNone;
}

void TForm1::closeEvent(QCloseEvent* Event) {
  // Every way of closing comes here: the menu, the title bar, the keyboard.
  if (!FCloseWhenWritten) {
    TCloseAction Action = caFree;
    bool Answered = false;
    Guarded(this, [&] {
      FormClose(Action);
      Answered = true;
    });
    if (!Answered || Action == caNone) {
      Event->ignore();
      return;
    }
    Guarded(this, [&] { StopRecording(); });
  }
  // A recording's file is completed before the window goes; until then the
  // window answers, and "Zrušiť" of its progress shortens the wait.
  FCloseWhenWritten = WritingRecording();
  if (FCloseWhenWritten)
    Event->ignore();
  else
    Event->accept();
}

void TForm1::Koniec1Click() { close(); }

double TForm1::Random() { return double(FRandom() >> 11) * 0x1.0p-53; }

// ---- Mouse editing ----

TMouseTool* TForm1::ChosenTool() const {
  for (const TModeTool& Mode : FTools)
    if (Mode.Button->isChecked()) return Mode.Tool.get();
  return nullptr;
}

QRect TForm1::ToolOverlay() const {
  for (const TModeTool& Mode : FTools)
    if (const QRect Overlay = Mode.Tool->Overlay(); !Overlay.isNull()) return Overlay;
  return {};
}

double TForm1::NewVertexMass() {
  return CheckBox2->isChecked() ? double((long double)Random() * 9 + 1) : SliderMass();
}

double TForm1::SliderMass() const { return double((long double)TrackBar1->value() / 2 + 0.5L); }

double TForm1::NewSpringRestLength(int A, int B) {
  // At the present distance when that is asked for, so that a structure
  // built by hand starts at rest; two ends at one point (a vertex joined to
  // itself) would make a spring of length 0, which cannot be simulated, and
  // take the slider's length instead.
  if (DistanceRestLength->isChecked()) {
    const TVector& P = FDocument->Scene().Particles()[std::size_t(A)].Position;
    const TVector& Q = FDocument->Scene().Particles()[std::size_t(B)].Position;
    const double Length = double(Distance(P.X, P.Y, Q.X, Q.Y));
    if (std::isfinite(Length) && Length > 0) return Length;
  }
  return TrackBar2->value();
}

void TForm1::Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  // A press with no mode chosen is taken as moving.
  TMouseTool* Tool = ChosenTool();
  // Every press repaints once, also one that changed nothing.
  RepaintAfter(FDocument->Together([&] {
    (Tool != nullptr ? Tool : FUnchosenTool)->MouseDown({Button, Shift, X, Y});
    // The vertex pressed (or just added there) is the one the inspector shows.
    const int Pressed = FDocument->Scene().FindParticle(X, Y);
    if (Pressed != -1) FDocument->Inspect(Pressed);
  }));
  FLastPress = QPoint(X, Y);
  FPressed = FPressedSinceCopy = true;
  // While the animation runs, its ticks record what the mouse does.
  if (!Timer1->isActive()) Record(&TWindowRecording::Change);
}

void TForm1::Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
  TMouseTool* Tool = ChosenTool();
  bool Repaint = false;
  const TSceneChanges Changes = FDocument->Together([&] {
    Repaint = Tool != nullptr && Tool->MouseMove({Qt::NoButton, Shift, X, Y});
  });
  if (Repaint) RepaintAfter(Changes);
  if ((Repaint || (Changes & PictureChanges)) && !Timer1->isActive()) Record(&TWindowRecording::Change);
  Image1->SetFrame(ToolOverlay());
}

void TForm1::Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  TMouseTool* Tool = ChosenTool();
  // A release repaints only what its notice shows: the marks a selection
  // frame changed, never the vertex let go.
  const TSceneChanges Changes = FDocument->Together([&] {
    if (Tool != nullptr) Tool->MouseUp({Button, Shift, X, Y});
  });
  Image1->SetFrame(ToolOverlay());
  if ((Changes & PictureChanges) && !Timer1->isActive()) Record(&TWindowRecording::Change);
}

// ---- The marked vertices ----

// These three repaint also when they change nothing (nothing marked, all
// marked already, an empty clipboard), which ends a drag mark left on screen.
void TForm1::removemarkedExecute() {
  RepaintAfter(FDocument->Together([&] { FDocument->RemoveMarked(); }));
}

void TForm1::markallExecute() {
  RepaintAfter(FDocument->Together([&] { FDocument->MarkAll(); }));
}

void TForm1::copyExecute() {
  if (FDocument->Marked().empty()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(FDocument->MarkedText()));
  FPressedSinceCopy = false;
}

void TForm1::cutExecute() {
  if (FDocument->Marked().empty()) return;
  copyExecute();
  FDocument->CutMarked();
}

void TForm1::pasteExecute() {
  const TVector At = MakeVector(FLastPress.x(), FLastPress.y());
  RepaintAfter(FDocument->Together([&] {
    FDocument->Paste(QGuiApplication::clipboard()->text().toStdString(), FPressedSinceCopy ? &At : nullptr);
  }));
}

void TForm1::insertshapeExecute() {
  // A refused shape keeps the dialog open with the reason beside its fields.
  TShapeDialog Dialog(this);
  Dialog.Insert = [this](const TShape& Shape) {
    const TMassSpring& Scene = FDocument->Scene();
    FDocument->InsertShape(Shape, FPressed ? MakeVector(FLastPress.x(), FLastPress.y())
                                           : MiddlePlace(Shape, Scene.RightX(), Scene.FloorY()));
  };
  Dialog.exec();
}

void TForm1::physicsExecute() {
  TPhysicsDialog Dialog(this, FDocument->Scene().Physics());
  if (Dialog.exec() != QDialog::Accepted) return;
  FDocument->SetPhysics(Dialog.Settings());
}

void TForm1::unmarkExecute() {
  // Escape first leaves full screen.
  if (FView->FullScreen()) {
    FView->LeaveFullScreen();
    return;
  }
  if (FDocument->Marked().empty()) return;
  FDocument->Mark({});
}

// ---- The view: zoom, full screen, paths and arrows ----

void TForm1::zoominExecute() { FView->ZoomIn(); }

void TForm1::zoomoutExecute() { FView->ZoomOut(); }

void TForm1::actualsizeExecute() { FView->ActualSize(); }

void TForm1::fullscreenExecute() { FView->ToggleFullScreen(); }

// Switched while stopped, the picture is a frame of the recording.
void TForm1::pathsExecute() {
  FMotion->SetPaths(paths->isChecked());
  FDocument->Draw();
  if (!Timer1->isActive()) Record(&TWindowRecording::Change);
}

void TForm1::velocitiesExecute() {
  FMotion->SetVelocities(velocities->isChecked());
  FDocument->Draw();
  if (!Timer1->isActive()) Record(&TWindowRecording::Change);
}

void TForm1::UpdateSliderValues() {
  // The mass as it is worked out at a press, in the user's number form.
  MassValue->setText(QString::fromStdString(FloatToStr(SliderMass())));
  MassValue->setEnabled(!CheckBox2->isChecked());
  LengthValue->setText(QString::number(TrackBar2->value()) + QStringLiteral(" px"));
}

void TForm1::clearbufferExecute() {
  // A change of mode repaints, also when no vertex was picked.
  RepaintAfter(FDocument->Together([&] { FDocument->Select(-1); }));
}

// ---- Animation and scene commands ----

void TForm1::Timer1Timer() {
  // A picture a refresh of the screen. Fast motion makes several ticks at
  // one timeout, each the step and the picture of one tick.
  const TImageControl::TScreenPaced Paced(*Image1);
  for (int Tick = 0; Tick < Speeds[FSpeed].TicksPerInterval && Timer1->isActive(); ++Tick) {
    StepScene(false);
    // Only a tick whose picture is a frame finishes its drawing here.
    if (FRecording && FRecording->TickDue()) Record(&TWindowRecording::Take);
  }
}

namespace {
std::int64_t SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void TForm1::AnimationTimeout() {
  const std::int64_t Began = SteadyNow();
  FTickPace.Timeout(Began);
  Timer1Timer();
  while (Timer1->isActive()) {
    const std::int64_t At = SteadyNow();
    if (!FTickPace.Another(At, At - Began)) break;
    Timer1Timer();
  }
}

void TForm1::StartTickPace() {
  FTickPace.Start(SteadyNow(), std::int64_t(Speeds[FSpeed].IntervalMs) * 1000000);
}

void TForm1::StepScene(bool Single) {
  // Every step is of the nominal 5 ms, whatever the speed.
  try {
    if (Single)
      FDocument->SingleStep(CheckBox1->isChecked(), TickSeconds);
    else
      FDocument->Step(CheckBox1->isChecked(), TickSeconds);
  } catch (const EOverflow& Error) {
    FailedStep(Error);
  } catch (const EZeroDivide& Error) {
    FailedStep(Error);
  } catch (const EInvalidOp& Error) {
    FailedStep(Error);
  } catch (...) {
    StopAnimation();
    throw;
  }
}

template <class E>
void TForm1::FailedStep(const E& Error) {
  // The failed step is reported once: the animation stops before the
  // report is shown, so no further tick can fail behind it.
  StopAnimation();
  throw E(Error.Message() + " Ctrl+Z vráti scénu tam, kde sa animácia začala.");
}

void TForm1::StopAnimation() {
  Timer1->stop();
  Button1->setText(StartCaption);
  FDocument->RunStopped();
  UpdateRunActions();
}

void TForm1::animationExecute() {
  if (Timer1->isActive()) {
    StopAnimation();
  } else {
    // A start is a new run, an entry of its own.
    FDocument->NewRun();
    Timer1->start();
    StartTickPace();
    Button1->setText(StopCaption);
    UpdateRunActions();
  }
}

void TForm1::UpdateRunActions() {
  // The single step and the step back do nothing while the timer runs.
  const bool Stopped = !Timer1->isActive();
  singlestep->setEnabled(Stopped);
  stepback->setEnabled(Stopped && FDocument->CanStepBack());
  Timeline->Refresh();
}

void TForm1::stepbackExecute() {
  if (Timer1->isActive() || !FDocument->CanStepBack()) return;
  FDocument->StepBack();
  Record(&TWindowRecording::Change);
}

void TForm1::GoToStep(long long Step) {
  if (Timer1->isActive() || !FDocument->CanGoToStep()) return;
  FDocument->GoToStep(Step);
  Record(&TWindowRecording::Change);
}

void TForm1::SetSpeed(int Index) {
  FSpeed = qBound(0, Index, SpeedCount - 1);
  Timer1->setInterval(Speeds[FSpeed].IntervalMs);
  StartTickPace();
  Rychlosti1[FSpeed]->setChecked(true);
  SpeedMark->setText(QStringLiteral("Rýchlosť ") + QString::fromUtf8(Speeds[FSpeed].Caption));
  SpeedMark->setVisible(FSpeed != NormalSpeed);
  FitMenuMarks();
  Timeline->Refresh();
}

void TForm1::slowerExecute() { SetSpeed(FSpeed - 1); }

void TForm1::fasterExecute() { SetSpeed(FSpeed + 1); }

void TForm1::CheckBox3Click() { FDocument->SetShowWeights(CheckBox3->isChecked()); }

void TForm1::clearcanvasExecute() {
  if (!MessageDlg(this, ClearQuestion)) return;
  FDocument->Clear();
  StartViewsAfresh(QStringLiteral("plocha sa vyčistila"));
}

void TForm1::StartViewsAfresh(const QString& Why) {
  Plot->StartAfresh(Why);
  if (FMotion->StartAfresh()) FDocument->Draw();
}

// ---- Undo, redo and the single step ----

namespace {

const QString UndoCaption = QStringLiteral("Späť");
const QString RedoCaption = QStringLiteral("Znova");

// "Späť" alone, or followed by what it will undo.
QString Named(const QString& Caption, bool Enabled, const QString& What) {
  return Enabled && !What.isEmpty() ? Caption + QStringLiteral(": ") + What : Caption;
}

}  // namespace

void TForm1::UpdateHistoryActions() {
  const TSceneDocument& Document = *FDocument;
  SetCaption(undo, Named(UndoCaption, Document.CanUndo(), Document.UndoText()));
  undo->setEnabled(Document.CanUndo());
  SetCaption(redo, Named(RedoCaption, Document.CanRedo(), Document.RedoText()));
  redo->setEnabled(Document.CanRedo());
  UpdateRunActions();
}

// The paths start again where undo or redo puts the vertices, before its
// notice repaints.
void TForm1::undoExecute() {
  FMotion->Forget();
  FDocument->Undo();
}

void TForm1::redoExecute() {
  FMotion->Forget();
  FDocument->Redo();
}

namespace {

// Shows a tool window, or hides it when it is shown.
void ShowOrHide(QWidget* Window) {
  if (Window->isVisible()) {
    Window->hide();
  } else {
    Window->show();
    Window->raise();
  }
}

}  // namespace

void TForm1::propertiesExecute() { ShowOrHide(Inspector); }

void TForm1::plotExecute() { ShowOrHide(Plot); }

void TForm1::timelineExecute() { ShowOrHide(Timeline); }

void TForm1::helpExecute() { ShowHelp(this, THelpPage::Guide); }

void TForm1::Klavesoveskratky1Click() { ShowHelp(this, THelpPage::Keys); }

void TForm1::Oprograme1Click() { ShowAbout(this); }

void TForm1::singlestepExecute() {
  // One tick, exactly as the timer's, and only while the timer is off; a
  // recording takes every single step.
  if (Timer1->isActive()) return;
  StepScene(true);
  Record(&TWindowRecording::Take);
}

// ---- File commands ----

void TForm1::saveExecute() {
  if (!SaveDialog1.Execute(this)) return;
  QString FileName = SaveDialog1.FileName;
  if (!FileName.endsWith(QStringLiteral(".txt"), Qt::CaseSensitive)) FileName += QStringLiteral(".txt");
  if (FileExists(FileName) && !MessageDlg(this, OverwriteQuestion)) return;
  // The scene itself, so that one too large to open again is refused first.
  WriteSceneFile(FileName, FDocument->Scene());
}

void TForm1::LoadScene(bool Replace) {
  if (!OpenDialog1.Execute(this)) return;
  LoadSceneFile(OpenDialog1.FileName, Replace);
}

void TForm1::LoadSceneFile(const QString& FileName, bool Replace) {
  // Another scene ends the recording of this one.
  if (Replace) StopRecording();
  // A big file shows its progress and can be stopped ("Zrušiť"); stopped,
  // the scene stays as it was.
  const QString Title =
      QStringLiteral("Načítava sa súbor „") + QFileInfo(FileName).fileName() + QStringLiteral("“…");
  std::optional<TPhysicsSettings> Others;
  try {
    TProgressDialog Progress(this, Title);
    Others = FDocument->LoadFile(FileName, Replace, &Progress);
  } catch (const ESceneTextError& Error) {
    // Saved under the other decimal separator: read with it on request (OK);
    // Cancel leaves everything as it was.
    if (!Error.OtherSeparator) throw;
    const char Other = FormatSettings.DecimalSeparator == ',' ? '.' : ',';
    if (!MessageDlg(this, QString::fromStdString(Error.Message()) +
                              (Other == ',' ? QStringLiteral("\n\nNačítať súbor s desatinnou čiarkou?")
                                            : QStringLiteral("\n\nNačítať súbor s desatinnou bodkou?"))))
      return;
    TProgressDialog Progress(this, Title);
    Others = FDocument->LoadFile(FileName, Replace, &Progress, Other);
  }
  if (Replace) StartViewsAfresh(QStringLiteral("načítala sa iná scéna"));
  // Added vertices move by the scene's physics, not by the file's.
  if (Others)
    QMessageBox(QMessageBox::Information, QStringLiteral("Upozornenie"),
                QStringLiteral("Súbor „") + QFileInfo(FileName).fileName() +
                    QStringLiteral("“ má iné nastavenia fyziky (") + QString::fromStdString(PhysicsText(*Others)) +
                    QStringLiteral("). Scéna si ponechala svoje: ") +
                    QString::fromStdString(PhysicsText(FDocument->Scene().Physics())) + QStringLiteral("."),
                QMessageBox::Ok, this)
        .exec();
}

void TForm1::loadExecute() { LoadScene(true); }

void TForm1::loadtootherExecute() { LoadScene(false); }

// ---- Files given from outside: the command line and dropped files ----

void TForm1::OpenSceneFile(const QString& FileName) { LoadSceneFile(FileName, true); }

void TForm1::OpenCommandLine(const QStringList& Arguments) {
  if (Arguments.size() > 1) Guarded(this, [&] { OpenSceneFile(Arguments.at(1)); });
}

namespace {

// The one local file a drag carries, or an empty name.
QString DraggedFile(const QMimeData* Data) {
  if (Data == nullptr || !Data->hasUrls() || Data->urls().size() != 1) return {};
  const QUrl Url = Data->urls().first();
  return Url.isLocalFile() ? Url.toLocalFile() : QString();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* Event) {
  if (!DraggedFile(Event->mimeData()).isEmpty()) Event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* Event) {
  const QString FileName = DraggedFile(Event->mimeData());
  if (FileName.isEmpty()) return;
  Event->acceptProposedAction();
  Guarded(this, [&] { OpenSceneFile(FileName); });
}

// ---- Recording the drawing area ----

void TForm1::recordExecute() {
  if (FRecording) {
    StopRecording();
    return;
  }
  if (!RecordDialog1.Execute(this)) return;
  QString FileName = RecordDialog1.FileName;
  // A name with none of the endings gets the one of the type chosen.
  if (AnimationFormatOf(FileName) == nullptr)
    FileName += FileChooserEnding(TFileKind::Animation, RecordDialog1.FilterIndex);
  if (FileExists(FileName) && !MessageDlg(this, OverwriteQuestion)) return;
  try {
    // What cannot be written (a folder, a pipe, a device, a read-only
    // place) is refused before anything opens it or asks more.
    CheckWritableFile(FileName);
    TRecordingDialog Every(this, FRecordEvery);
    if (Every.exec() != QDialog::Accepted) return;
    FRecordEvery = Every.Every();
    StartRecording(FileName, FRecordEvery);
  } catch (const Exception&) {
    // The next chooser starts in the user's folder, not in the refused place.
    RecordDialog1.FileName = QDir(UserFolder()).filePath(QFileInfo(FileName).fileName());
    throw;
  }
}

void TForm1::StartRecording(const QString& FileName, int Every) {
  // A failure of the encoder's thread is handled on this one.
  const auto Failed = [this] {
    QMetaObject::invokeMethod(
        this, [this] { Guarded(this, [&] { RecordingFailed(); }); }, Qt::QueuedConnection);
  };
  FRecording = std::make_unique<TWindowRecording>(FileName, Image1->UnitPicture(), Every, TickMs,
                                                  OpenAnimationFile, MaxQueuedFrames, Failed);
  SetCaption(record, StopRecordingCaption);
  UpdateRecordingMark();
  RecordingMark->show();
  FRecordingClock->start();
}

void TForm1::StopRecording() { EndRecording(false); }

void TForm1::EndRecording(bool Behind) {
  if (!FRecording) return;
  std::unique_ptr<TWindowRecording> Recording = std::move(FRecording);
  FRecordingClock->stop();
  RecordingMark->hide();
  SetCaption(record, RecordCaption);
  // The frames still waiting are written in the background, with their
  // progress and "Zrušiť" once that takes a moment; the window answers.
  Recording->End();
  new TRecordingEnd(this, std::move(Recording), [this, Behind](TWindowRecording& Done, bool Cancelled) {
    Guarded(this, [&] { RecordingWritten(Done, Behind && !Cancelled); });
    if (FCloseWhenWritten && !WritingRecording()) close();
  });
}

void TForm1::RecordingWritten(TWindowRecording& Done, bool Behind) {
  try {
    Done.Finish();
  } catch (const Exception& Error) {
    throw EInOutError(Error.Message() + " Nahrávanie sa zastavilo a súbor sa nezapísal.");
  }
  if (Behind)
    throw Exception("Nahrávanie sa zastavilo: kódovanie nestíhalo snímky. Súbor „" + FileNameText(Done.FileName()) +
                    "“ je dokončený a dá sa prehrať; sú v ňom všetky snímky nahraté dovtedy (" +
                    std::to_string(Done.Written()) + ").");
}

bool TForm1::WritingRecording() const {
  for (const QObject* Child : children())
    if (const auto* End = dynamic_cast<const TRecordingEnd*>(Child); End != nullptr && End->Writing()) return true;
  return false;
}

void TForm1::Record(bool (TWindowRecording::*Take)(const QImage&)) {
  if (!FRecording || ((*FRecording).*Take)(Image1->UnitPicture())) return;
  if (FRecording->Failed()) {
    RecordingFailed();
    return;
  }
  // The encoder has not kept up: no frame more is taken, and what it has is
  // completed and kept.
  EndRecording(true);
}

void TForm1::RecordingFailed() {
  if (FRecording && FRecording->Failed()) StopRecording();
}

void TForm1::UpdateRecordingMark() {
  if (!FRecording) return;
  // The longest form that fits beside the menus; the whole one in the tip.
  const QStringList Marks = FRecording->Marks();
  int MenusEnd = 0;
  for (QAction* Menu : MainMenu1->actions())
    MenusEnd = qMax(MenusEnd, MainMenu1->actionGeometry(Menu).right());
  const QMargins Margins = RecordingMark->contentsMargins();
  const int Speed = SpeedMark->isVisible() ? SpeedMark->sizeHint().width() : 0;
  const int Room = MainMenu1->width() - MenusEnd - 12 - Speed - Margins.left() - Margins.right();
  const QFontMetrics Metrics(RecordingMark->font());
  QString Shown = Marks.back();
  for (const QString& Mark : Marks)
    if (Metrics.horizontalAdvance(Mark) <= Room) {
      Shown = Mark;
      break;
    }
  RecordingMark->setToolTip(Marks.front());
  if (RecordingMark->text() == Shown) return;
  RecordingMark->setText(Shown);
  FitMenuMarks();
}

void TForm1::FitMenuMarks() {
  // The menu bar places its corner widget (the marks) at its size only when
  // it is resized itself: told so, the marks get the room their texts need.
  QResizeEvent Resized(MainMenu1->size(), MainMenu1->size());
  QCoreApplication::sendEvent(MainMenu1, &Resized);
}
