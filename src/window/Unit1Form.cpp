// The form's description: its controls, their design geometry and anchors,
// the menus, the actions with their shortcuts, the tab order and the wiring
// of every event to its handler, and the mouse tool of each mode. What the
// handlers do is in Unit1.cpp.
#include <QAction>
#include <QApplication>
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

#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MenuKeys.h"
#include "scene/DrawingArea.h"
#include "window/Unit1.h"
#include "window/help/HelpWindow.h"
#include "window/inspector/InspectorWindow.h"
#include "window/plot/PlotWindow.h"
#include "window/tools/AddVertexTool.h"
#include "window/tools/MoveTool.h"
#include "window/tools/PairTools.h"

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
const QString AnimationFilter =
    QStringLiteral("Animácia WebP (*.webp)|*.webp|Animácia GIF (*.gif)|*.gif|Video MP4 (*.mp4)|*.mp4");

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

QString MenuCaption(const QString& Caption, const QAction* Action) {
  return Caption + QLatin1Char('\t') + Action->shortcut().toString(QKeySequence::NativeText);
}

}  // namespace

TForm1::TForm1(QWidget* Parent) : QMainWindow(Parent) {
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
  CreateTools();
  CreateToolWindows();
  FDocument->OnHistoryChange = [this] { UpdateHistoryActions(); };
  ConnectHandlers();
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
  const auto Radio = [&](QRadioButton*& Button, const char* Name, const QString& Caption, QRect Design) {
    Button = new QRadioButton(Caption, GroupBox1);
    Button->setObjectName(QLatin1String(Name));
    Vertices->Add(Button, Design);
    FitText(*Vertices, Button);
  };
  Radio(RadioButton1, "RadioButton1", QStringLiteral("Pridávanie vrcholov"), QRect(8, 24, 113, 17));
  Radio(RadioButton2, "RadioButton2", QStringLiteral("Pridávanie spojení"), QRect(8, 48, 113, 17));
  Radio(RadioButton5, "RadioButton5", QStringLiteral("Mazanie spojení"), QRect(8, 72, 113, 17));
  Radio(RadioButton3, "RadioButton3", QStringLiteral("Pridávanie pevných vrcholov"), QRect(8, 96, 169, 17));
  Radio(RadioButton4, "RadioButton4", QStringLiteral("Presúvať vrcholy"), QRect(8, 120, 113, 17));
  RadioButton1->setChecked(true);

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
  Text(Label1, "Label1", QStringLiteral("Váha pridávaných vrcholov"), QRect(8, 144, 156, 13), true);

  CheckBox2 = new QCheckBox(QStringLiteral("Náhodná váha"), GroupBox1);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setChecked(true);
  Vertices->Add(CheckBox2, QRect(16, 168, 97, 17));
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
  Slider(TrackBar1, "TrackBar1", 1, 19, 1, 1, QRect(8, 192, 169, 33));
  Text(Label2, "Label2", QStringLiteral("1"), QRect(16, 224, 6, 13), false);
  Text(Label3, "Label3", QStringLiteral("10"), QRect(160, 224, 12, 13), false);
  Text(Label4, "Label4", QStringLiteral("Dĺžka pridávanej pružiny"), QRect(8, 248, 141, 13), true);
  Slider(TrackBar2, "TrackBar2", 10, 100, 50, 5, QRect(8, 264, 169, 33));
  Text(Label5, "Label5", QStringLiteral("10"), QRect(16, 296, 12, 13), false);
  Text(Label6, "Label6", QStringLiteral("100"), QRect(152, 296, 18, 13), false);
  // Each slider's value, centred between the texts at its ends.
  const auto Value = [&](QLabel*& Label, const char* Name, QRect Design) {
    Label = new QLabel(GroupBox1);
    Label->setObjectName(QLatin1String(Name));
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Vertices->Add(Label, Design);
  };
  Value(MassValue, "MassValue", QRect(40, 224, 104, 13));
  Value(LengthValue, "LengthValue", QRect(40, 296, 104, 13));
  UpdateSliderValues();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(5);

  OpenDialog1.Filter = SceneFilter;
  SaveDialog1.Filter = SceneFilter;
  SaveDialog1.FileName = QDir(UserFolder()).filePath(QStringLiteral("scena.txt"));
  RecordDialog1.Filter = AnimationFilter;
  RecordDialog1.FileName = QDir(UserFolder()).filePath(QStringLiteral("animacia.webp"));

  FRecordingClock = new QTimer(this);
  FRecordingClock->setInterval(100);
}

void TForm1::CreateMenuAndActions() {
  // The actions work from anywhere in the window, before the focused control
  // or the menu bar sees the key.
  const auto Action = [&](QAction*& Item, const char* Name, QKeySequence Shortcut) {
    Item = new QAction(QLatin1String(Name), this);
    Item->setObjectName(QLatin1String(Name));
    Item->setShortcut(Shortcut);
    Item->setShortcutContext(Qt::WindowShortcut);
    addAction(Item);
  };
  Action(animation, "animation", QKeySequence(Qt::Key_F5));
  Action(save, "save", QKeySequence(Qt::Key_F2));
  Action(load, "load", QKeySequence(Qt::Key_F3));
  Action(clearbuffer, "clearbuffer", QKeySequence());
  Action(loadtoother, "loadtoother", QKeySequence(Qt::Key_F4));
  Action(clearcanvas, "clearcanvas", QKeySequence(Qt::Key_F10));
  // The history's two, whose captions follow what they will undo and redo,
  // and the single step.
  Action(undo, "undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
  Action(redo, "redo", QKeySequence(Qt::CTRL | Qt::Key_Y));
  redo->setShortcuts({redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  Action(singlestep, "singlestep", QKeySequence(Qt::Key_F6));
  singlestep->setText(QStringLiteral("Jeden krok"));

  // Menu items keep their own captions and show their action's shortcut;
  // choosing one runs the action.
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  const auto Item = [&](QMenu* Menu, const char* Name, const QString& Caption, QAction* Linked) {
    QAction* MenuItem = Menu->addAction(Linked ? MenuCaption(Caption, Linked) : Caption);
    MenuItem->setObjectName(QLatin1String(Name));
    if (Linked) connect(MenuItem, &QAction::triggered, Linked, &QAction::trigger);
    return MenuItem;
  };
  Aplikcia1 = MainMenu1->addMenu(QStringLiteral("Súbor"));
  Aplikcia1->setObjectName(QStringLiteral("Aplikcia1"));
  Uloi1 = Item(Aplikcia1, "Uloi1", QStringLiteral("Uložiť"), save);
  Nataj1 = Item(Aplikcia1, "Nataj1", QStringLiteral("Načítaj"), load);
  Natajksasnmvrcholom1 =
      Item(Aplikcia1, "Natajksasnmvrcholom1", QStringLiteral("Načítaj k súčasným vrcholom"), loadtoother);
  Action(record, "record", QKeySequence());
  record->setText(RecordCaption);
  Nahratanimaciu1 = Item(Aplikcia1, "Nahratanimaciu1", RecordCaption, nullptr);
  connect(Nahratanimaciu1, &QAction::triggered, record, &QAction::trigger);
  N1 = Aplikcia1->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  Koniec1 = Item(Aplikcia1, "Koniec1", QStringLiteral("Koniec"), nullptr);

  // The history's items take their captions from UpdateHistoryActions; what
  // follows the caption, the tab and the shortcut, is worked out once here.
  Upravy1 = MainMenu1->addMenu(QStringLiteral("Úpravy"));
  Upravy1->setObjectName(QStringLiteral("Upravy1"));
  FUndoKeys = MenuCaption(QString(), undo);
  FRedoKeys = MenuCaption(QString(), redo);
  Spat1 = Item(Upravy1, "Spat1", QString(), undo);
  Znova1 = Item(Upravy1, "Znova1", QString(), redo);
  Upravy1->addSeparator();
  DistanceRestLength = Upravy1->addAction(QStringLiteral("Dĺžka spojenia podľa vzdialenosti"));
  DistanceRestLength->setObjectName(QStringLiteral("DistanceRestLength"));
  DistanceRestLength->setCheckable(true);
  // The marked vertices. Their keys are the ones text fields use too; a
  // focused text field (in the inspector) takes them first.
  Action(removemarked, "removemarked", QKeySequence(Qt::Key_Delete));
  Action(markall, "markall", QKeySequence(Qt::CTRL | Qt::Key_A));
  Action(unmark, "unmark", QKeySequence(Qt::Key_Escape));
  Action(cut, "cut", QKeySequence(Qt::CTRL | Qt::Key_X));
  Action(copy, "copy", QKeySequence(Qt::CTRL | Qt::Key_C));
  Action(paste, "paste", QKeySequence(Qt::CTRL | Qt::Key_V));
  Upravy1->addSeparator();
  Vystrihnut1 = Item(Upravy1, "Vystrihnut1", QStringLiteral("Vystrihnúť"), cut);
  Kopirovat1 = Item(Upravy1, "Kopirovat1", QStringLiteral("Kopírovať"), copy);
  Vlozit1 = Item(Upravy1, "Vlozit1", QStringLiteral("Vložiť"), paste);
  Action(insertshape, "insertshape", QKeySequence(Qt::CTRL | Qt::Key_T));
  Vlozittvar1 = Item(Upravy1, "Vlozittvar1", QStringLiteral("Vložiť tvar…"), insertshape);
  Odstranit1 = Item(Upravy1, "Odstranit1", QStringLiteral("Odstrániť vybrané vrcholy"), removemarked);
  Vybratvsetko1 = Item(Upravy1, "Vybratvsetko1", QStringLiteral("Vybrať všetko"), markall);

  // The tool windows, shown and hidden by their keys or their items.
  Action(properties, "properties", QKeySequence(Qt::Key_F7));
  Action(plot, "plot", QKeySequence(Qt::Key_F8));
  Zobrazit1 = MainMenu1->addMenu(QStringLiteral("Zobraziť"));
  Zobrazit1->setObjectName(QStringLiteral("Zobrazit1"));
  Vlastnosti1 = Item(Zobrazit1, "Vlastnosti1", QStringLiteral("Vlastnosti"), properties);
  Graf1 = Item(Zobrazit1, "Graf1", QStringLiteral("Graf"), plot);

  Aplikcia2 = MainMenu1->addMenu(QStringLiteral("Animácia"));
  Aplikcia2->setObjectName(QStringLiteral("Aplikcia2"));
  Spustizastavianimciu1 =
      Item(Aplikcia2, "Spustizastavianimciu1", QStringLiteral("Spustiť / zastaviť animáciu"), animation);
  Jedenkrok1 = Item(Aplikcia2, "Jedenkrok1", singlestep->text(), singlestep);
  Vyistiplochu1 = Item(Aplikcia2, "Vyistiplochu1", QStringLiteral("Vyčistiť plochu"), clearcanvas);

  // "Pomocník", the last menu: the guide (F1), the key list and the
  // program's name and version (window/help).
  Action(help, "help", QKeySequence(Qt::Key_F1));
  // The mark of a recording, at the right end of the menu bar.
  RecordingMark = new QLabel(MainMenu1);
  RecordingMark->setObjectName(QStringLiteral("RecordingMark"));
  RecordingMark->setStyleSheet(QStringLiteral("color: #c00000"));
  RecordingMark->setContentsMargins(0, 0, 8, 0);
  MainMenu1->setCornerWidget(RecordingMark, Qt::TopRightCorner);
  RecordingMark->hide();

  Pomocnik1 = MainMenu1->addMenu(QStringLiteral("Pomocník"));
  Pomocnik1->setObjectName(QStringLiteral("Pomocnik1"));
  Navod1 = Item(Pomocnik1, "Navod1", QStringLiteral("Návod"), help);
  Klavesoveskratky1 = Item(Pomocnik1, "Klavesoveskratky1", QStringLiteral("Klávesové skratky"), nullptr);
  Oprograme1 = Item(Pomocnik1, "Oprograme1", QStringLiteral("O programe"), nullptr);
  connect(help, &QAction::triggered, this,
          [this] { Guarded(this, [&] { ShowHelp(this, THelpPage::Guide); }); });
  connect(Klavesoveskratky1, &QAction::triggered, this,
          [this] { Guarded(this, [&] { ShowHelp(this, THelpPage::Keys); }); });
  connect(Oprograme1, &QAction::triggered, this, [this] { Guarded(this, [&] { ShowAbout(this); }); });
}

void TForm1::CreateTools() {
  // In screen order, the order in which a press looks for the chosen mode.
  TSceneDocument& Document = *FDocument;
  TToolSettings& Settings = *this;
  auto Move = std::make_unique<TMoveTool>(Document);
  FMoveTool = Move.get();
  FTools.push_back({RadioButton1, std::make_unique<TAddVertexTool>(Document, Settings, false)});
  FTools.push_back({RadioButton2, std::make_unique<TConnectTool>(Document, Settings)});
  FTools.push_back({RadioButton5, std::make_unique<TDisconnectTool>(Document)});
  FTools.push_back({RadioButton3, std::make_unique<TAddVertexTool>(Document, Settings, true)});
  FTools.push_back({RadioButton4, std::move(Move)});
}

void TForm1::CreateToolWindows() {
  const double Dt = double((long double)Timer1->interval() / 1000);
  Inspector = new TInspectorWindow(this, *FDocument, *Timer1, Dt);
  Plot = new TPlotWindow(this, *FDocument, Dt);
  FDocument->OnStep = [this] { Plot->Stepped(); };
  // Being tool windows of the form, they leave the form's keys working
  // while they are active.
}

void TForm1::SetTabOrder() {
  // Button1, the vertex group, the animation group, Button2.
  const QList<QWidget*> Order = {Button1,      RadioButton1, RadioButton2, RadioButton5,
                                 RadioButton3, RadioButton4, CheckBox2,    TrackBar1,
                                 TrackBar2,    CheckBox1,    CheckBox3,    Button2};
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
  // Every handler runs through the error guard.
  const auto Guard = [this](void (TForm1::*Handler)()) {
    return [this, Handler] { Guarded(this, [&] { (this->*Handler)(); }); };
  };

  ClientArea->OnResize = Guard(&TForm1::FormResize);
  connect(Koniec1, &QAction::triggered, this, Guard(&TForm1::Koniec1Click));

  Image1->OnMouseDown = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    Guarded(this, [&] { Image1MouseDown(Button, Shift, X, Y); });
  };
  Image1->OnMouseMove = [this](Qt::KeyboardModifiers Shift, int X, int Y) {
    Guarded(this, [&] { Image1MouseMove(Shift, X, Y); });
  };
  Image1->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    Guarded(this, [&] { Image1MouseUp(Button, Shift, X, Y); });
  };

  connect(animation, &QAction::triggered, this, Guard(&TForm1::animationExecute));
  connect(save, &QAction::triggered, this, Guard(&TForm1::saveExecute));
  connect(load, &QAction::triggered, this, Guard(&TForm1::loadExecute));
  connect(clearbuffer, &QAction::triggered, this, Guard(&TForm1::clearbufferExecute));
  connect(loadtoother, &QAction::triggered, this, Guard(&TForm1::loadtootherExecute));
  connect(clearcanvas, &QAction::triggered, this, Guard(&TForm1::clearcanvasExecute));
  connect(undo, &QAction::triggered, this, Guard(&TForm1::undoExecute));
  connect(redo, &QAction::triggered, this, Guard(&TForm1::redoExecute));
  connect(singlestep, &QAction::triggered, this, Guard(&TForm1::singlestepExecute));
  connect(properties, &QAction::triggered, this, Guard(&TForm1::propertiesExecute));
  connect(plot, &QAction::triggered, this, Guard(&TForm1::plotExecute));
  connect(removemarked, &QAction::triggered, this, Guard(&TForm1::removemarkedExecute));
  connect(markall, &QAction::triggered, this, Guard(&TForm1::markallExecute));
  connect(unmark, &QAction::triggered, this, Guard(&TForm1::unmarkExecute));
  connect(cut, &QAction::triggered, this, Guard(&TForm1::cutExecute));
  connect(copy, &QAction::triggered, this, Guard(&TForm1::copyExecute));
  connect(paste, &QAction::triggered, this, Guard(&TForm1::pasteExecute));
  connect(insertshape, &QAction::triggered, this, Guard(&TForm1::insertshapeExecute));
  connect(record, &QAction::triggered, this, Guard(&TForm1::recordExecute));
  connect(FRecordingClock, &QTimer::timeout, this, Guard(&TForm1::UpdateRecordingMark));

  connect(Button1, &QPushButton::clicked, animation, &QAction::trigger);
  connect(Button2, &QPushButton::clicked, clearcanvas, &QAction::trigger);

  // A mode runs its command only when it becomes the chosen one; choosing
  // it again, or choosing "Mazanie spojení", runs nothing.
  for (QRadioButton* Button : {RadioButton1, RadioButton3, RadioButton4})
    connect(Button, &QRadioButton::toggled, clearbuffer, [this](bool Checked) {
      if (Checked) clearbuffer->trigger();
    });
  connect(RadioButton2, &QRadioButton::toggled, this,
          [Run = Guard(&TForm1::clearbufferExecute)](bool Checked) {
            if (Checked) Run();
          });

  connect(CheckBox3, &QCheckBox::toggled, this, Guard(&TForm1::CheckBox3Click));
  for (QSlider* Bar : {TrackBar1, TrackBar2}) connect(Bar, &QSlider::valueChanged, this, Guard(&TForm1::UpdateSliderValues));
  connect(CheckBox2, &QCheckBox::toggled, this, Guard(&TForm1::UpdateSliderValues));
  connect(Timer1, &QTimer::timeout, this, Guard(&TForm1::Timer1Timer));
}
