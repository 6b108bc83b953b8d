// The window's handlers: each reads the controls, calls TSceneDocument or the
// chosen mode's mouse tool, and repaints. The form's description is in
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
#include "scene/SceneFile.h"
#include "window/inspector/InspectorWindow.h"
#include "window/plot/PlotWindow.h"
#include "window/recording/RecordingDialog.h"
#include "window/shapes/ShapeDialog.h"
#include "window/shapes/ShapePlace.h"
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
  MassSpring = &FDocument->Scene();
  FDocument->Select(-1);
}

void TForm1::FormResize() {
  if (!FDocument) return;
  Image1->Picture().SetSize(Image1->Width(), Image1->Height());
  FDocument->UpdateBounds();
  FDocument->Draw();
}

void TForm1::FormClose(TCloseAction& Action) {
  if (!MessageDlg(this, CloseQuestion)) Action = caNone;
}

void TForm1::closeEvent(QCloseEvent* Event) {
  // Every way of closing comes here: the menu, the title bar, the keyboard.
  TCloseAction Action = caFree;
  bool Answered = false;
  Guarded(this, [&] {
    FormClose(Action);
    Answered = true;
  });
  if (Answered && Action != caNone) {
    // A recording is completed before the window goes.
    Guarded(this, [&] { StopRecording(); });
    Event->accept();
  } else {
    Event->ignore();
  }
}

void TForm1::Koniec1Click() { close(); }

double TForm1::Random() { return double(FRandom() >> 11) * 0x1.0p-53; }

// ---- Mouse editing ----

TMouseTool* TForm1::ChosenTool() const {
  for (const TModeTool& Mode : FTools)
    if (Mode.Button->isChecked()) return Mode.Tool.get();
  return nullptr;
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
  (Tool != nullptr ? Tool : FMoveTool)->MouseDown({Button, Shift, X, Y});
  FLastPress = QPoint(X, Y);
  FPressed = FPressedSinceCopy = true;
  // The vertex pressed (or just added there) is the one the inspector shows.
  const int Pressed = FDocument->Scene().FindParticle(X, Y);
  if (Pressed != -1) FDocument->Inspect(Pressed);
  FDocument->Draw();
  // While the animation runs, its ticks record what the mouse does.
  if (!Timer1->isActive()) Record(&TWindowRecording::Change);
}

void TForm1::Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
  TMouseTool* Tool = ChosenTool();
  if (Tool != nullptr && Tool->MouseMove({Qt::NoButton, Shift, X, Y})) {
    FDocument->Draw();
    if (!Timer1->isActive()) Record(&TWindowRecording::Change);
  }
  Image1->SetFrame(FMoveTool->Frame());
}

void TForm1::Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  const std::vector<int> Marked = FDocument->Marked();
  if (TMouseTool* Tool = ChosenTool()) Tool->MouseUp({Button, Shift, X, Y});
  Image1->SetFrame(FMoveTool->Frame());
  // A release repaints only when it changed the marks (a selection frame).
  if (FDocument->Marked() != Marked) {
    FDocument->Draw();
    if (!Timer1->isActive()) Record(&TWindowRecording::Change);
  }
}

// ---- The marked vertices ----

void TForm1::removemarkedExecute() {
  FDocument->RemoveMarked();
  FDocument->Draw();
}

void TForm1::markallExecute() {
  FDocument->MarkAll();
  FDocument->Draw();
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
  FDocument->Draw();
}

void TForm1::pasteExecute() {
  const TVector At = MakeVector(FLastPress.x(), FLastPress.y());
  FDocument->Paste(QGuiApplication::clipboard()->text().toStdString(), FPressedSinceCopy ? &At : nullptr);
  FDocument->Draw();
}

void TForm1::insertshapeExecute() {
  // A refused shape keeps the dialog open with the reason beside its fields.
  TShapeDialog Dialog(this);
  Dialog.Insert = [this](const TShape& Shape) {
    const TMassSpring& Scene = FDocument->Scene();
    FDocument->InsertShape(Shape, FPressed ? MakeVector(FLastPress.x(), FLastPress.y())
                                           : MiddlePlace(Shape, Scene.RightX(), Scene.FloorY()));
    FDocument->Draw();
  };
  Dialog.exec();
}

void TForm1::unmarkExecute() {
  if (FDocument->Marked().empty()) return;
  FDocument->Mark({});
  FDocument->Draw();
}

void TForm1::UpdateSliderValues() {
  // The mass as it is worked out at a press, in the user's number form.
  MassValue->setText(QString::fromStdString(FloatToStr(SliderMass())));
  MassValue->setEnabled(!CheckBox2->isChecked());
  LengthValue->setText(QString::number(TrackBar2->value()) + QStringLiteral(" px"));
}

void TForm1::clearbufferExecute() {
  FDocument->Select(-1);
  FDocument->Draw();
}

// ---- Animation and scene commands ----

void TForm1::Timer1Timer() {
  StepScene();
  // Only a tick whose picture is a frame finishes its drawing here.
  if (FRecording && FRecording->TickDue()) Record(&TWindowRecording::Take);
}

void TForm1::StepScene() {
  const double Dt = double((long double)Timer1->interval() / 1000);
  try {
    FDocument->Step(CheckBox1->isChecked(), Dt);
  } catch (...) {
    // The failed step is reported once: the animation stops before the
    // report is shown, so no further tick can fail behind it.
    StopAnimation();
    throw;
  }
}

void TForm1::StopAnimation() {
  Timer1->stop();
  Button1->setText(StartCaption);
  for (QAction* Step : {singlestep, Jedenkrok1}) Step->setEnabled(true);
}

void TForm1::animationExecute() {
  if (Timer1->isActive()) {
    StopAnimation();
  } else {
    Timer1->start();
    Button1->setText(StopCaption);
    // The single step does nothing while the timer runs.
    for (QAction* Step : {singlestep, Jedenkrok1}) Step->setEnabled(false);
  }
}

void TForm1::CheckBox3Click() {
  FDocument->SetShowWeights(CheckBox3->isChecked());
  FDocument->Draw();
}

void TForm1::clearcanvasExecute() {
  if (!MessageDlg(this, ClearQuestion)) return;
  FDocument->Clear();
  FDocument->Draw();
  Plot->StartAfresh(QStringLiteral("plocha sa vyčistila"));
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
  struct TState {
    QAction* Action;
    QAction* MenuItem;
    const QString& Keys;
    QString Caption;
    bool Enabled;
  };
  const TSceneDocument& Document = *FDocument;
  for (const TState& S : {TState{undo, Spat1, FUndoKeys, Named(UndoCaption, Document.CanUndo(), Document.UndoText()),
                                 Document.CanUndo()},
                          TState{redo, Znova1, FRedoKeys, Named(RedoCaption, Document.CanRedo(), Document.RedoText()),
                                 Document.CanRedo()}}) {
    S.Action->setText(S.Caption);
    S.Action->setEnabled(S.Enabled);
    S.MenuItem->setText(S.Caption + S.Keys);
    S.MenuItem->setEnabled(S.Enabled);
  }
}

void TForm1::undoExecute() {
  FDocument->Undo();
  FDocument->Draw();
}

void TForm1::redoExecute() {
  FDocument->Redo();
  FDocument->Draw();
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

void TForm1::singlestepExecute() {
  // One tick, exactly as the timer's, and only while the timer is off; a
  // recording takes every single step.
  if (Timer1->isActive()) return;
  StepScene();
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
  try {
    TProgressDialog Progress(this, Title);
    FDocument->LoadFile(FileName, Replace, &Progress);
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
    FDocument->LoadFile(FileName, Replace, &Progress, Other);
  }
  FDocument->Draw();
  if (Replace) Plot->StartAfresh(QStringLiteral("načítala sa iná scéna"));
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

namespace {

// The ending a recording's file gets when its name has none of the three:
// the one of the type chosen in the chooser (in the order of its filter).
const char* const AnimationEndingOf[] = {".webp", ".gif", ".mp4"};

// The wait cursor while a recording's file is completed.
class TBusy {
 public:
  TBusy() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;
  ~TBusy() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void TForm1::recordExecute() {
  if (FRecording) {
    StopRecording();
    return;
  }
  if (!RecordDialog1.Execute(this)) return;
  QString FileName = RecordDialog1.FileName;
  TAnimationFormat Format;
  if (!AnimationFormatOf(FileName, Format))
    FileName += QLatin1String(AnimationEndingOf[qBound(0, RecordDialog1.FilterIndex, 2)]);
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
  FRecording = std::make_unique<TWindowRecording>(FileName, Image1->Picture().Bitmap(), Every, Timer1->interval(),
                                                  OpenAnimationFile, MaxQueuedFrames, Failed);
  for (QAction* Item : {record, Nahratanimaciu1}) Item->setText(StopRecordingCaption);
  UpdateRecordingMark();
  RecordingMark->show();
  FRecordingClock->start();
}

void TForm1::StopRecording() {
  if (!FRecording) return;
  const std::unique_ptr<TWindowRecording> Recording = std::move(FRecording);
  FRecordingClock->stop();
  RecordingMark->hide();
  for (QAction* Item : {record, Nahratanimaciu1}) Item->setText(RecordCaption);
  const TBusy Busy;
  try {
    Recording->Finish();
  } catch (const Exception& Error) {
    throw EInOutError(Error.Message() + " Nahrávanie sa zastavilo a súbor sa nezapísal.");
  }
}

void TForm1::Record(bool (TWindowRecording::*Take)(const QImage&)) {
  if (!FRecording || ((*FRecording).*Take)(Image1->Picture().Bitmap())) return;
  if (FRecording->Failed()) {
    RecordingFailed();
    return;
  }
  // The encoder has not kept up: what it has is completed and kept.
  const QString FileName = FRecording->FileName();
  const int Frames = FRecording->Frames();
  StopRecording();
  throw Exception("Nahrávanie sa zastavilo: kódovanie nestíhalo snímky. Súbor „" + FileNameText(FileName) +
                  "“ je dokončený a dá sa prehrať; sú v ňom všetky snímky nahraté dovtedy (" +
                  std::to_string(Frames) + ").");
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
  const int Room = MainMenu1->width() - MenusEnd - 12 - Margins.left() - Margins.right();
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
  // The menu bar places its corner widget at its size only when it is
  // resized itself: told so, the mark gets the room its text needs.
  QResizeEvent Resized(MainMenu1->size(), MainMenu1->size());
  QCoreApplication::sendEvent(MainMenu1, &Resized);
}
