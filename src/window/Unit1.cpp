// The window's behaviour: what each handler does with the scene the window
// owns. The form's construction is in Unit1Form.cpp.
#include "window/Unit1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <chrono>

#include "platform/core/Exceptions.h"
#include "platform/qt/TextFile.h"
#include "scene/SceneFile.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MessageDlg.h"

// ---- The window itself ----

void TForm1::FormCreate() {
  FRandom.seed(std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));

  // The drawing area starts white; its first use makes the bitmap as large
  // as the control.
  TCanvas& Canvas = Image1->Canvas();
  Canvas.Reset();
  Canvas.Rectangle(-1, -1, Image1->ClientWidth() + 1, Image1->ClientHeight() + 1);

  FMassSpring = std::make_unique<TMassSpring>(Image1);
  MassSpring = FMassSpring.get();
  FMassSpring->SetSelected(-1);
}

void TForm1::FormResize() {
  if (!FMassSpring) return;
  Image1->Picture().SetSize(Image1->Width(), Image1->Height());
  FMassSpring->UpdateBounds();
  FMassSpring->Draw();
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
  if (Answered && Action != caNone)
    Event->accept();
  else
    Event->ignore();
}

void TForm1::Koniec1Click() { close(); }

double TForm1::Random() { return double(FRandom() >> 11) * 0x1.0p-53; }

// ---- Mouse editing ----

void TForm1::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
  // The first chosen mode in screen order decides; anything else is moving.
  if (RadioButton1->isChecked()) {
    const double Mass = CheckBox2->isChecked() ? double((long double)Random() * 9 + 1)
                                               : double((long double)TrackBar1->value() / 2 + 0.5L);
    AddVertex(QStringLiteral("pridanie vrcholu"), X, Y, Mass);
  } else if (RadioButton2->isChecked() || RadioButton5->isChecked()) {
    const int Hit = FMassSpring->FindParticle(X, Y);
    if (Hit != -1) {
      const int Selected = FMassSpring->GetSelected();
      if (Selected == -1) {
        FMassSpring->SetSelected(Hit);
      } else {
        if (RadioButton2->isChecked()) {
          Record(new TConnectCommand(*FMassSpring, Selected, Hit, TrackBar2->value()));
        } else {
          Record(new TDisconnectCommand(*FMassSpring, Selected, Hit));
        }
        FMassSpring->SetSelected(-1);
      }
    }
    FMassSpring->Draw();
  } else if (RadioButton3->isChecked()) {
    AddVertex(QStringLiteral("pridanie pevného vrcholu"), X, Y, 0);
  } else {
    const int Hit = FMassSpring->FindParticle(X, Y);
    if (Hit != -1) {
      // A drag of another vertex still held ends as an entry of its own.
      if (EndDragEntry()) UpdateHistoryActions();
      FMassSpring->SetDragged(Hit);
      BeginDragEntry();
    }
    FMassSpring->Draw();
  }
}

void TForm1::AddVertex(const QString& What, int X, int Y, double Mass) {
  // As TMassSpring::AddParticle: at the point, at rest.
  Record(new TAppendCommand(*FMassSpring, What, {TParticles{MakeVector(X, Y), Mass, MakeVector(0, 0), {}}}));
  FMassSpring->Draw();
}

void TForm1::Image1MouseMove(Qt::KeyboardModifiers, int X, int Y) {
  if (!RadioButton4->isChecked()) return;
  if (FMassSpring->GetDragged() != -1) {
    FMassSpring->MoveDragged(X, Y);
    // The drag so far can be undone once it has moved its vertex.
    if (DragSoFarMoved() != FShownDragMoved) UpdateHistoryActions();
  }
  FMassSpring->Draw();
}

void TForm1::Image1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  if (RadioButton4->isChecked() && FMassSpring->GetDragged() != -1) {
    const bool Ended = EndDragEntry();  // press to release is one entry
    FMassSpring->SetDragged(-1);
    if (Ended) UpdateHistoryActions();
  }
}

void TForm1::clearbufferExecute() {
  FMassSpring->SetSelected(-1);
  FMassSpring->Draw();
}

// ---- Animation and scene commands ----

void TForm1::Timer1Timer() {
  const double Dt = double((long double)Timer1->interval() / 1000);
  try {
    FMassSpring->Step(CheckBox1->isChecked(), Dt);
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
}

void TForm1::animationExecute() {
  if (Timer1->isActive()) {
    StopAnimation();
  } else {
    Timer1->start();
    Button1->setText(StopCaption);
  }
}

void TForm1::CheckBox3Click() {
  FMassSpring->SetShowWeights(CheckBox3->isChecked());
  FMassSpring->Draw();
}

void TForm1::clearcanvasExecute() {
  if (!MessageDlg(this, ClearQuestion)) return;
  // As TMassSpring::Clear, with the vertices kept for undo.
  Record(new TReplaceCommand(*FMassSpring, QStringLiteral("vyčistenie plochy"), {}));
  FMassSpring->Draw();
}

// ---- File commands ----

void TForm1::saveExecute() {
  if (!SaveDialog1.Execute(this)) return;
  QString FileName = SaveDialog1.FileName;
  if (!FileName.endsWith(QStringLiteral(".txt"), Qt::CaseSensitive)) FileName += QStringLiteral(".txt");
  if (FileExists(FileName) && !MessageDlg(this, OverwriteQuestion)) return;
  WriteSceneFile(FileName, FMassSpring->SaveToText());
}

void TForm1::LoadScene(bool Replace) {
  if (!OpenDialog1.Execute(this)) return;
  LoadSceneFile(OpenDialog1.FileName, Replace);
}

void TForm1::LoadSceneFile(const QString& FileName, bool Replace) {
  const std::string Text = ReadSceneFile(FileName);
  std::vector<TParticles> Loaded;
  try {
    Loaded = TMassSpring::ReadText(Text, Replace ? 0 : int(FMassSpring->Particles().size()));
  } catch (const EConvertError& Error) {
    throw EConvertError("Súbor „" + QDir::toNativeSeparators(FileName).toStdString() + "“ sa nedá načítať. " +
                        Error.Message());
  }
  // As TMassSpring::LoadFromText, with what it replaces or adds kept for undo.
  const QString Name =
      QStringLiteral("načítanie súboru „") + QFileInfo(FileName).fileName() + QStringLiteral("“");
  if (Replace) {
    Record(new TReplaceCommand(*FMassSpring, Name, std::move(Loaded)));
  } else {
    Record(
        new TAppendCommand(*FMassSpring, Name + QStringLiteral(" k súčasným vrcholom"), std::move(Loaded)));
    FMassSpring->SetSelected(-1);
  }
  FMassSpring->Draw();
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
