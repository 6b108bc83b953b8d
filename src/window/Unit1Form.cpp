// The form's description: its controls, their design geometry and anchors,
// the menus, the actions with their shortcuts, the tab order and the wiring
// of every event to its handler, and the mouse tool of each mode. What the
// handlers do is in Unit1.cpp.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>

#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MenuKeys.h"
#include "recording/FileFormats.h"
#include "scene/DrawingArea.h"
#include "window/Unit1.h"
#include "window/help/HelpWindow.h"
#include "window/inspector/InspectorWindow.h"
#include "window/plot/PlotWindow.h"
#include "window/time/Speed.h"
#include "window/time/TimelineWindow.h"
#include "window/tools/AddVertexTool.h"
#include "window/tools/MoveTool.h"
#include "window/tools/PairTools.h"
#include "window/view/ToolPlacement.h"

TForm1* Form1 = nullptr;
TMassSpring* MassSpring = nullptr;

const QString TForm1::StartCaption = QStringLiteral("Spustiť animáciu (F5)");
const QString TForm1::StopCaption = QStringLiteral("Zastaviť animáciu (F5)");
const QString TForm1::CloseQuestion = QStringLiteral("Ste si istý, že chcete ukončiť program?");
const QString TForm1::ClearQuestion = QStringLiteral("Ste si istý, že chcete vymazať všetky vrcholy?");
const QString TForm1::OverwriteQuestion = QStringLiteral("Prepísať existujúci súbor?");
const QString TForm1::RecordCaption = QStringLiteral("Nahrať animáciu…");
const QString TForm1::StopRecordingCaption = QStringLiteral("Zastaviť nahrávanie");

namespace {

// Slovak like the rest of the window (the description shows its pattern).
const QString SceneFilter = QStringLiteral("Textový súbor (*.txt)|*.txt");
// The recording's formats, in the order of the ending a name without one
// gets (TForm1::recordExecute).
const QString AnimationFilter = FileChooserFilter(TFileKind::Animation);

// Anchors of the controls on the client area.
const TAnchors AllSides =
    TAnchors(TAnchorKind::akLeft) | TAnchorKind::akTop | TAnchorKind::akRight | TAnchorKind::akBottom;
const TAnchors TopRight = TAnchors(TAnchorKind::akTop) | TAnchorKind::akRight;
const TAnchors TopRightBottom = TopRight | TAnchorKind::akBottom;

// Text controls are laid out for narrow fonts; where the user's font needs
// more room, a control grows to the right as far as its parent allows, and
// where even that is too little its text is set a little narrower.
void FitText(TAnchorLayout& Layout, QWidget* Control) {
  QRect Design = Layout.DesignRect(Control);
  const int Room = qMax(Layout.DesignSize().width() - Design.x() - 2, Design.width());
  int Needed = Control->sizeHint().width();
  for (int Stretch = 95; Needed > Room && Stretch >= 80; Stretch -= 5) {
    QFont Narrower = Control->font();
    Narrower.setStretch(Stretch);
    Control->setFont(Narrower);
    Needed = Control->sizeHint().width();
  }
  if (Needed > Design.width()) {
    Design.setWidth(qMin(Needed, Room));
    Layout.SetDesignRect(Control, Design);
  }
}

// The editing modes, in screen order, which is the order in which a press
// looks for the chosen mode: the design's radio button with its width, and
// how its tool is made, which gives the button's caption, and what the
// button runs when it becomes the chosen one. The first is chosen at start.
// A new mode is a new tool and a row here; the controls below the modes move
// down to make room, and the tab order takes it in.
using TMakeTool = std::unique_ptr<TMouseTool> (*)(TSceneDocument&, TToolSettings&);
struct TMode {
  QRadioButton* TForm1::*Button;
  const char* Name;
  int Width;
  TMakeTool Make;
  bool DropsPick;           // becoming the chosen one runs the action clearbuffer
  bool TakesUnchosenPress;  // the tool of a press while no mode is chosen
};
// Makes Tool from the scene document, the settings where it reads them, and Extra.
template <class Tool, auto... Extra>
std::unique_ptr<TMouseTool> Make(TSceneDocument& Document, TToolSettings& Settings) {
  if constexpr (std::is_constructible_v<Tool, TSceneDocument&, TToolSettings&, decltype(Extra)...>)
    return std::make_unique<Tool>(Document, Settings, Extra...);
  else
    return std::make_unique<Tool>(Document, Extra...);
}
const TMode Modes[] = {
    {&TForm1::RadioButton1, "RadioButton1", 113, Make<TAddVertexTool, false>, true, false},
    {&TForm1::RadioButton2, "RadioButton2", 113, Make<TConnectTool>, true, false},
    {&TForm1::RadioButton5, "RadioButton5", 113, Make<TDisconnectTool>, false, false},
    {&TForm1::RadioButton3, "RadioButton3", 169, Make<TAddVertexTool, true>, true, false},
    {&TForm1::RadioButton4, "RadioButton4", 113, Make<TMoveTool>, true, true},
};
// The modes' buttons, one under another, in the vertex group.
constexpr int ModesTop = 24, ModeStep = 24;
QRect ModeRect(int Index, int Width) { return QRect(8, ModesTop + ModeStep * Index, Width, 17); }

// Handler, run through the error guard.
std::function<void()> Guard(TForm1* Form, void (TForm1::*Handler)()) {
  return [Form, Handler] { Guarded(Form, [&] { (Form->*Handler)(); }); };
}

}  // namespace

TForm1::TForm1(QWidget* Parent) : QMainWindow(Parent), FSpeed(NormalSpeed) {
  setWindowTitle(QStringLiteral("Mass spring system"));
  // The layout is made for an 8-point font, like the text in the drawing area.
  QFont FormFont = font();
  FormFont.setPointSize(8);
  setFont(FormFont);

  CreateControls();
  CreateMenuAndActions();
  SetTabOrder();
  setAcceptDrops(true);

  // The area below the menu bar starts at its design size. The window's
  // limits, 500 x 600 pixels with its frame, are what the frame had at the
  // design size (895 x 600 around 887 x 546 below the menu bar), so the area
  // below the menu bar may narrow by 395 pixels but never get lower.
  const int MenuHeight = MainMenu1->sizeHint().height();
  resize(DesignClientWidth, DesignClientHeight + MenuHeight);
  setMinimumSize(DesignClientWidth - (DesignFrameWidth - DesignMinFrameWidth),
                 DesignClientHeight - (DesignFrameHeight - DesignMinFrameHeight) + MenuHeight);
  if (QScreen* Screen = screen())
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), Screen->availableGeometry()));

  // Qt paints every widget off-screen and shows the result in one step, so
  // the drawing area does not flicker when it is repainted at every tick.

  FormCreate();
  FView = std::make_unique<TWindowZoom>(*this, *Image1, [this] { FormResize(); });
  CreateTools();
  CreateToolWindows();
  // The notice comes at the end of an operation, within the handler that
  // asked for it, whose error guard reports what the repaint lets out.
  FDocument->Listen([this](TSceneChanges Changes) { SceneChanged(Changes); });
  ConnectHandlers();
  SetSpeed(NormalSpeed);
  UpdateHistoryActions();
  // After every menu exists, so that each opens from the keyboard.
  SetUpKeyboard();
}

TForm1::~TForm1() {
  Timer1->stop();
  // A recording still going is completed (a failure can no longer be shown).
  try {
    StopRecording();
  } catch (...) {
  }
  if (FDocument && MassSpring == &FDocument->Scene()) MassSpring = nullptr;
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateControls() {
  ClientArea = new TPanel(this);
  ClientArea->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(ClientArea);
  FClientLayout = new TAnchorLayout(ClientArea, QSize(DesignClientWidth, DesignClientHeight));

  Image1 = new TImageControl(ClientArea);
  Image1->setObjectName(QStringLiteral("Image1"));
  FClientLayout->Add(Image1, QRect(8, 8, DesignImageWidth, DesignImageHeight), AllSides);

  Button1 = new QPushButton(StartCaption, ClientArea);
  Button1->setObjectName(QStringLiteral("Button1"));
  FClientLayout->Add(Button1, QRect(694, 8, 185, 33), TopRight);

  Button2 = new QPushButton(QStringLiteral("Vyčistiť plochu (F10)"), ClientArea);
  Button2->setObjectName(QStringLiteral("Button2"));
  FClientLayout->Add(Button2, QRect(694, 48, 185, 17), TopRight);

  GroupBox2 = new QGroupBox(QStringLiteral("Animácia"), ClientArea);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  FClientLayout->Add(GroupBox2, QRect(694, 72, 185, 81), TopRight);

  GroupBox1 = new QGroupBox(QStringLiteral("Práca s vrcholmi"), ClientArea);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  FClientLayout->Add(GroupBox1, QRect(694, 160, 185, 378), TopRightBottom);

  // Animation group.
  auto* Animation = new TAnchorLayout(GroupBox2, QSize(185, 81));
  CheckBox1 = new QCheckBox(QStringLiteral("Odtrhávanie spojení"), GroupBox2);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setChecked(true);
  Animation->Add(CheckBox1, QRect(8, 24, 161, 17));
  CheckBox3 = new QCheckBox(QStringLiteral("Zobrazenie váh"), GroupBox2);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  CheckBox3->setChecked(true);
  Animation->Add(CheckBox3, QRect(8, 48, 97, 17));
  for (QWidget* Control : {static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(CheckBox3)})
    FitText(*Animation, Control);

  // Vertex group: the modes, the mass and the spring length.
  auto* Vertices = new TAnchorLayout(GroupBox1, QSize(185, 378));
  // The modes' buttons take their captions from their tools (CreateTools).
  for (int I = 0; I < int(std::size(Modes)); ++I) {
    QRadioButton*& Button = this->*Modes[I].Button;
    Button = new QRadioButton(GroupBox1);
    Button->setObjectName(QLatin1String(Modes[I].Name));
    Vertices->Add(Button, ModeRect(I, Modes[I].Width));
  }
  (this->*Modes[0].Button)->setChecked(true);
  // The rest of the group, from the first row below the modes down.
  const auto Below = [Top = ModeRect(int(std::size(Modes)), 0).top()](int X, int Y, int Width, int Height) {
    return QRect(X, Top + Y, Width, Height);
  };

  QFont Bold = font();
  Bold.setBold(true);
  const auto Text = [&](QLabel*& Label, const char* Name, const QString& Caption, QRect Design,
                        bool Heading) {
    Label = new QLabel(Caption, GroupBox1);
    Label->setObjectName(QLatin1String(Name));
    if (Heading) Label->setFont(Bold);
    Vertices->Add(Label, Design);
    FitText(*Vertices, Label);
  };
  Text(Label1, "Label1", QStringLiteral("Váha pridávaných vrcholov"), Below(8, 0, 156, 13), true);

  CheckBox2 = new QCheckBox(QStringLiteral("Náhodná váha"), GroupBox1);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setChecked(true);
  Vertices->Add(CheckBox2, Below(16, 24, 97, 17));
  FitText(*Vertices, CheckBox2);

  const auto Slider = [&](QSlider*& Bar, const char* Name, int Min, int Max, int Position, int TickEvery,
                          QRect Design) {
    Bar = new QSlider(Qt::Horizontal, GroupBox1);
    Bar->setObjectName(QLatin1String(Name));
    Bar->setRange(Min, Max);
    Bar->setValue(Position);
    Bar->setSingleStep(1);
    Bar->setPageStep(2);
    Bar->setTickInterval(TickEvery);
    Bar->setTickPosition(QSlider::TicksBelow);
    Vertices->Add(Bar, Design);
  };
  Slider(TrackBar1, "TrackBar1", 1, 19, 1, 1, Below(8, 48, 169, 33));
  Text(Label2, "Label2", QStringLiteral("1"), Below(16, 80, 6, 13), false);
  Text(Label3, "Label3", QStringLiteral("10"), Below(160, 80, 12, 13), false);
  Text(Label4, "Label4", QStringLiteral("Dĺžka pridávanej pružiny"), Below(8, 104, 141, 13), true);
  Slider(TrackBar2, "TrackBar2", 10, 100, 50, 5, Below(8, 120, 169, 33));
  Text(Label5, "Label5", QStringLiteral("10"), Below(16, 152, 12, 13), false);
  Text(Label6, "Label6", QStringLiteral("100"), Below(152, 152, 18, 13), false);
  // Each slider's value, centred between the texts at its ends.
  const auto Value = [&](QLabel*& Label, const char* Name, QRect Design) {
    Label = new QLabel(GroupBox1);
    Label->setObjectName(QLatin1String(Name));
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Vertices->Add(Label, Design);
  };
  Value(MassValue, "MassValue", Below(40, 80, 104, 13));
  Value(LengthValue, "LengthValue", Below(40, 152, 104, 13));
  UpdateSliderValues();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(TickMs);

  OpenDialog1.Filter = SceneFilter;
  SaveDialog1.Filter = SceneFilter;
  SaveDialog1.FileName = QDir(UserFolder()).filePath(QStringLiteral("scena.txt"));
  RecordDialog1.Filter = AnimationFilter;
  RecordDialog1.FileName = QDir(UserFolder()).filePath(QStringLiteral("animacia.webp"));

  FRecordingClock = new QTimer(this);
  FRecordingClock->setInterval(100);
}

void TForm1::CreateMenuAndActions() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // The menus, in the menu bar's order; "Pomocník" is the last.
  const auto Menu = [&](QMenu*& Item, const char* Name, const QString& Caption) {
    Item = MainMenu1->addMenu(Caption);
    Item->setObjectName(QLatin1String(Name));
  };
  Menu(Aplikcia1, "Aplikcia1", QStringLiteral("Súbor"));
  Menu(Upravy1, "Upravy1", QStringLiteral("Úpravy"));
  Menu(Zobrazit1, "Zobrazit1", QStringLiteral("Zobraziť"));
  Menu(Aplikcia2, "Aplikcia2", QStringLiteral("Animácia"));
  Menu(Pomocnik1, "Pomocnik1", QStringLiteral("Pomocník"));
  Rychlost1 = new QMenu(QStringLiteral("Rýchlosť"), this);
  Rychlost1->setObjectName(QStringLiteral("Rychlost1"));

  // Every command of the window: one action, shown in its menu in the order
  // of the rows with its caption and first key; a row with no name is a
  // separator. The action's keys work from anywhere in the window, before
  // the focused control or the menu bar sees the key; the keys of the marked
  // vertices are the ones text fields use too, and a focused text field (in
  // the inspector) takes them first. The design's name of the menu item
  // names the same action. A new command is a row here and its handler.
  using F = TForm1;
  struct TCommand {
    QAction* F::*Action;
    QAction* F::*MenuItem;  // the design's name of its menu item, or null
    const char* Name;
    QMenu* F::*InMenu;  // null: run by its key or a control only
    QString Caption;
    QList<QKeySequence> Keys;
    void (F::*Handler)();  // null: read where it is used
  };
  const QKeySequence Ctrl_Y(Qt::CTRL | Qt::Key_Y), Ctrl_Shift_Z(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  // A row a command, as written:
  // clang-format off
  const TCommand Commands[] = {
      {&F::save, &F::Uloi1, "save", &F::Aplikcia1, QStringLiteral("Uložiť"), {Qt::Key_F2}, &F::saveExecute},
      {&F::load, &F::Nataj1, "load", &F::Aplikcia1, QStringLiteral("Načítaj"), {Qt::Key_F3}, &F::loadExecute},
      {&F::loadtoother, &F::Natajksasnmvrcholom1, "loadtoother", &F::Aplikcia1,
       QStringLiteral("Načítaj k súčasným vrcholom"), {Qt::Key_F4}, &F::loadtootherExecute},
      {&F::record, &F::Nahratanimaciu1, "record", &F::Aplikcia1, RecordCaption, {}, &F::recordExecute},
      {&F::N1, nullptr, nullptr, &F::Aplikcia1, {}, {}, nullptr},
      {&F::Koniec1, nullptr, "Koniec1", &F::Aplikcia1, QStringLiteral("Koniec"), {}, &F::Koniec1Click},
      // The history's two take their captions from UpdateHistoryActions.
      {&F::undo, &F::Spat1, "undo", &F::Upravy1, QStringLiteral("Späť"), {Qt::CTRL | Qt::Key_Z}, &F::undoExecute},
      {&F::redo, &F::Znova1, "redo", &F::Upravy1, QStringLiteral("Znova"), {Ctrl_Y, Ctrl_Shift_Z},
       &F::redoExecute},
      {nullptr, nullptr, nullptr, &F::Upravy1, {}, {}, nullptr},
      {&F::DistanceRestLength, nullptr, "DistanceRestLength", &F::Upravy1,
       QStringLiteral("Dĺžka spojenia podľa vzdialenosti"), {}, nullptr},
      {nullptr, nullptr, nullptr, &F::Upravy1, {}, {}, nullptr},
      {&F::cut, &F::Vystrihnut1, "cut", &F::Upravy1, QStringLiteral("Vystrihnúť"), {Qt::CTRL | Qt::Key_X},
       &F::cutExecute},
      {&F::copy, &F::Kopirovat1, "copy", &F::Upravy1, QStringLiteral("Kopírovať"), {Qt::CTRL | Qt::Key_C},
       &F::copyExecute},
      {&F::paste, &F::Vlozit1, "paste", &F::Upravy1, QStringLiteral("Vložiť"), {Qt::CTRL | Qt::Key_V},
       &F::pasteExecute},
      {&F::insertshape, &F::Vlozittvar1, "insertshape", &F::Upravy1, QStringLiteral("Vložiť tvar…"),
       {Qt::CTRL | Qt::Key_T}, &F::insertshapeExecute},
      {&F::removemarked, &F::Odstranit1, "removemarked", &F::Upravy1, QStringLiteral("Odstrániť vybrané vrcholy"),
       {Qt::Key_Delete}, &F::removemarkedExecute},
      {&F::markall, &F::Vybratvsetko1, "markall", &F::Upravy1, QStringLiteral("Vybrať všetko"),
       {Qt::CTRL | Qt::Key_A}, &F::markallExecute},
      {&F::unmark, nullptr, "unmark", nullptr, {}, {Qt::Key_Escape}, &F::unmarkExecute},
      // The tool windows, shown and hidden.
      {&F::properties, &F::Vlastnosti1, "properties", &F::Zobrazit1, QStringLiteral("Vlastnosti"), {Qt::Key_F7},
       &F::propertiesExecute},
      {&F::plot, &F::Graf1, "plot", &F::Zobrazit1, QStringLiteral("Graf"), {Qt::Key_F8}, &F::plotExecute},
      {&F::timeline, &F::Casovaos1, "timeline", &F::Zobrazit1, QStringLiteral("Časová os"), {Qt::Key_F9},
       &F::timelineExecute},
      // The zoom and full screen: the drawing area grows, the world keeps its size.
      {nullptr, nullptr, nullptr, &F::Zobrazit1, {}, {}, nullptr},
      {&F::zoomin, &F::Zvacsit1, "zoomin", &F::Zobrazit1, QStringLiteral("Zväčšiť"),
       {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, &F::zoominExecute},
      {&F::zoomout, &F::Zmensit1, "zoomout", &F::Zobrazit1, QStringLiteral("Zmenšiť"), {Qt::CTRL | Qt::Key_Minus},
       &F::zoomoutExecute},
      {&F::actualsize, &F::Skutocnavelkost1, "actualsize", &F::Zobrazit1, QStringLiteral("Skutočná veľkosť"),
       {Qt::CTRL | Qt::Key_0}, &F::actualsizeExecute},
      {&F::fullscreen, &F::Celaobrazovka1, "fullscreen", &F::Zobrazit1, QStringLiteral("Celá obrazovka"),
       {Qt::Key_F11}, &F::fullscreenExecute},
      // What the motion looks like, over the scene; off at start.
      {nullptr, nullptr, nullptr, &F::Zobrazit1, {}, {}, nullptr},
      {&F::paths, &F::Drahy1, "paths", &F::Zobrazit1, QStringLiteral("Dráhy"), {}, &F::pathsExecute},
      {&F::velocities, &F::Vektoryrychlosti1, "velocities", &F::Zobrazit1, QStringLiteral("Vektory rýchlosti"), {},
       &F::velocitiesExecute},
      // Button1 and Button2 run these two as well.
      {&F::animation, &F::Spustizastavianimciu1, "animation", &F::Aplikcia2,
       QStringLiteral("Spustiť / zastaviť animáciu"), {Qt::Key_F5}, &F::animationExecute},
      {&F::singlestep, &F::Jedenkrok1, "singlestep", &F::Aplikcia2, QStringLiteral("Jeden krok"), {Qt::Key_F6},
       &F::singlestepExecute},
      {&F::stepback, &F::Krokspat1, "stepback", &F::Aplikcia2, QStringLiteral("Krok späť"),
       {Qt::SHIFT | Qt::Key_F6}, &F::stepbackExecute},
      // "Rýchlosť", a menu of its own: a speed down or up (those of the
      // keypad too), then the speeds themselves, made after the rows.
      {&F::slower, nullptr, "slower", &F::Rychlost1, QStringLiteral("Pomalšie"),
       {Qt::Key_Minus, Qt::KeypadModifier | Qt::Key_Minus}, &F::slowerExecute},
      {&F::faster, nullptr, "faster", &F::Rychlost1, QStringLiteral("Rýchlejšie"),
       {Qt::Key_Plus, Qt::KeypadModifier | Qt::Key_Plus}, &F::fasterExecute},
      {&F::clearcanvas, &F::Vyistiplochu1, "clearcanvas", &F::Aplikcia2, QStringLiteral("Vyčistiť plochu"),
       {Qt::Key_F10}, &F::clearcanvasExecute},
      {&F::Fyzika1, nullptr, "Fyzika1", &F::Aplikcia2, QStringLiteral("Fyzika…"), {}, &F::physicsExecute},
      // The choice of a mode runs this one.
      {&F::clearbuffer, nullptr, "clearbuffer", nullptr, {}, {}, &F::clearbufferExecute},
      // The guide, the key list and the program's name and version (window/help).
      {&F::help, &F::Navod1, "help", &F::Pomocnik1, QStringLiteral("Návod"), {Qt::Key_F1}, &F::helpExecute},
      {&F::Klavesoveskratky1, nullptr, "Klavesoveskratky1", &F::Pomocnik1, QStringLiteral("Klávesové skratky"), {},
       &F::Klavesoveskratky1Click},
      {&F::Oprograme1, nullptr, "Oprograme1", &F::Pomocnik1, QStringLiteral("O programe"), {},
       &F::Oprograme1Click},
  };
  // clang-format on
  for (const TCommand& Row : Commands) {
    if (Row.Name == nullptr) {
      QAction* Separator = (this->*Row.InMenu)->addSeparator();
      if (Row.Action) this->*Row.Action = Separator;
      continue;
    }
    auto* Command = new QAction(this);
    Command->setObjectName(QLatin1String(Row.Name));
    Command->setShortcuts(Row.Keys);
    Command->setShortcutContext(Qt::WindowShortcut);
    SetCaption(Command, Row.InMenu ? Row.Caption : QLatin1String(Row.Name));
    addAction(Command);
    if (Row.InMenu) (this->*Row.InMenu)->addAction(Command);
    if (Row.Handler) connect(Command, &QAction::triggered, this, Guard(this, Row.Handler));
    this->*Row.Action = Command;
    if (Row.MenuItem) this->*Row.MenuItem = Command;
  }
  for (QAction* Switch : {DistanceRestLength, paths, velocities}) Switch->setCheckable(true);

  // The speeds, one chosen at a time, in "Animácia → Rýchlosť" before
  // "Vyčistiť plochu"; the speed's menu item names it the user's way.
  Aplikcia2->insertMenu(Vyistiplochu1, Rychlost1);
  addAction(Rychlost1->menuAction());
  Rychlost1->addSeparator();
  auto* SpeedGroup = new QActionGroup(this);
  for (int I = 0; I < SpeedCount; ++I) {
    Rychlosti1[I] = Rychlost1->addAction(QString::fromUtf8(Speeds[I].Caption));
    Rychlosti1[I]->setObjectName(QStringLiteral("Rychlost%1").arg(I + 1));
    Rychlosti1[I]->setCheckable(true);
    SpeedGroup->addAction(Rychlosti1[I]);
    connect(Rychlosti1[I], &QAction::triggered, this, [this, I] { Guarded(this, [&] { SetSpeed(I); }); });
  }

  // The marks of the speed and of a recording, at the right end of the
  // menu bar.
  auto* Marks = new QWidget(MainMenu1);
  auto* MarksLayout = new QHBoxLayout(Marks);
  MarksLayout->setContentsMargins(0, 0, 0, 0);
  SpeedMark = new QLabel(Marks);
  SpeedMark->setObjectName(QStringLiteral("SpeedMark"));
  SpeedMark->setStyleSheet(QStringLiteral("color: #0050a0"));
  SpeedMark->setContentsMargins(0, 0, 8, 0);
  MarksLayout->addWidget(SpeedMark);
  SpeedMark->hide();
  RecordingMark = new QLabel(Marks);
  RecordingMark->setObjectName(QStringLiteral("RecordingMark"));
  RecordingMark->setStyleSheet(QStringLiteral("color: #c00000"));
  RecordingMark->setContentsMargins(0, 0, 8, 0);
  MarksLayout->addWidget(RecordingMark);
  MainMenu1->setCornerWidget(Marks, Qt::TopRightCorner);
  RecordingMark->hide();
}

void TForm1::SetCaption(QAction* Command, const QString& Caption) {
  // The menu shows the first key after the tab.
  const QKeySequence Key = Command->shortcut();
  Command->setText(Key.isEmpty() ? Caption
                                 : Caption + QLatin1Char('\t') + Key.toString(QKeySequence::NativeText));
}

void TForm1::CreateTools() {
  auto& Vertices = static_cast<TAnchorLayout&>(*GroupBox1->layout());
  for (const TMode& Mode : Modes) {
    QRadioButton* Button = this->*Mode.Button;
    FTools.push_back({Button, Mode.Make(*FDocument, *this)});
    Button->setText(FTools.back().Tool->Caption());
    FitText(Vertices, Button);
    if (Mode.TakesUnchosenPress) FUnchosenTool = FTools.back().Tool.get();
  }
}

void TForm1::CreateToolWindows() {
  const double Dt = TickSeconds;
  Inspector = new TInspectorWindow(this, *FDocument, *Timer1, Dt);
  Plot = new TPlotWindow(this, *FDocument, Dt);
  Timeline = new TTimelineWindow(this, *FDocument,
                                 {animation, [this] { return Timer1->isActive(); }, [this] { return FSpeed; },
                                  [this](int Index) { SetSpeed(Index); }, [this](long long Step) { GoToStep(Step); }});
  // They follow the scene document's notice: the plot takes a row of every step,
  // the inspector, while shown, reads the vertex it shows again.
  FMotion = std::make_unique<TMotionView>(*FDocument, Dt);
  FDocument->Listen([this](TSceneChanges Changes) {
    if (Changes & TSceneChange::Step) Plot->Stepped();
    FMotion->Changed(Changes);
    if ((Changes & (TSceneChanges(TSceneChange::Vertices) | TSceneChange::Inspected)) &&
        Inspector->isVisible())
      Inspector->Refresh();
  });
  // Being tool windows of the form, they leave the form's keys working
  // while they are active. They open out of the drawing area's way, the
  // guide too (made here, hidden, for that).
  auto* Placer = new TToolPlacer(this, Image1);
  for (QWidget* Tool : {static_cast<QWidget*>(Inspector), static_cast<QWidget*>(Plot),
                        static_cast<QWidget*>(Timeline), static_cast<QWidget*>(new THelpWindow(this))})
    Placer->Manage(Tool);
}

void TForm1::SetTabOrder() {
  // Button1, the vertex group, the animation group, Button2.
  QList<QWidget*> Order = {Button1};
  for (const TMode& Mode : Modes) Order << this->*Mode.Button;
  Order << CheckBox2 << TrackBar1 << TrackBar2 << CheckBox1 << CheckBox3 << Button2;
  for (qsizetype I = 0; I + 1 < Order.size(); ++I) setTabOrder(Order[I], Order[I + 1]);
}

void TForm1::SetUpKeyboard() {
  EnableMenuKeys(*MainMenu1);
  // Return presses a focused button as Space does.
  for (QPushButton* Button : {Button1, Button2}) Button->setAutoDefault(true);
  // The focused control always shows its focus mark: from the start, and
  // after a click too, not only once Tab has been pressed (Qt forgets the
  // keyboard's use when the focus moves otherwise).
  setAttribute(Qt::WA_KeyboardFocusChange);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
    if (Now != nullptr && Now->window() == this) setAttribute(Qt::WA_KeyboardFocusChange);
  });
}

void TForm1::ConnectHandlers() {
  // Every handler runs through the error guard; the commands' actions are
  // wired in CreateMenuAndActions.
  const auto Guard = [this](void (TForm1::*Handler)()) { return ::Guard(this, Handler); };

  ClientArea->OnResize = Guard(&TForm1::FormResize);

  Image1->OnMouseDown = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    Guarded(this, [&] { Image1MouseDown(Button, Shift, X, Y); });
  };
  Image1->OnMouseMove = [this](Qt::KeyboardModifiers Shift, int X, int Y) {
    Guarded(this, [&] { Image1MouseMove(Shift, X, Y); });
  };
  Image1->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    Guarded(this, [&] { Image1MouseUp(Button, Shift, X, Y); });
  };

  // Undo names a running animation with its steps as the menu opens.
  connect(Upravy1, &QMenu::aboutToShow, this, Guard(&TForm1::UpdateHistoryActions));
  connect(FRecordingClock, &QTimer::timeout, this, Guard(&TForm1::UpdateRecordingMark));

  connect(Button1, &QPushButton::clicked, animation, &QAction::trigger);
  connect(Button2, &QPushButton::clicked, clearcanvas, &QAction::trigger);

  // A mode runs its command only when it becomes the chosen one; choosing
  // it again, or choosing "Mazanie spojení", runs nothing.
  for (const TMode& Mode : Modes)
    if (Mode.DropsPick)
      connect(this->*Mode.Button, &QRadioButton::toggled, clearbuffer, [this](bool Checked) {
        if (Checked) clearbuffer->trigger();
      });

  connect(CheckBox3, &QCheckBox::toggled, this, Guard(&TForm1::CheckBox3Click));
  for (QSlider* Bar : {TrackBar1, TrackBar2}) connect(Bar, &QSlider::valueChanged, this, Guard(&TForm1::UpdateSliderValues));
  connect(CheckBox2, &QCheckBox::toggled, this, Guard(&TForm1::UpdateSliderValues));
  connect(Timer1, &QTimer::timeout, this, Guard(&TForm1::AnimationTimeout));
}
