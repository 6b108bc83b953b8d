#pragma once
// The main window: the drawing area, the controls on the right, the menu,
// the six actions with their shortcuts, the animation timer and the handlers
// that turn all of them into work on the one scene.
//
// Every handler may throw; the connections to Qt run each one through the
// error guard, which reports the error and lets the program go on.
#include <QMainWindow>
#include <memory>
#include <random>

#include "platform/widgets/Anchors.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/Panel.h"
#include "scene/UnitMassSpring.h"
#include "window/SceneCommands.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

// What closing the window does, as the close handler leaves it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm1 : public QMainWindow {
 public:
  explicit TForm1(QWidget* Parent = nullptr);
  ~TForm1() override;

  // Client area (below the menu bar) at the size the window is laid out for.
  static constexpr int DesignClientWidth = 887;
  static constexpr int DesignClientHeight = 546;
  // The outer frame at the design size, and the smallest frame allowed.
  static constexpr int DesignFrameWidth = 895;
  static constexpr int DesignFrameHeight = 600;
  static constexpr int DesignMinFrameWidth = 500;
  static constexpr int DesignMinFrameHeight = 600;

  // The window's texts that change or that the tests look for.
  static const QString StartCaption;  // Button1 while the animation is stopped
  static const QString StopCaption;   // Button1 while it runs
  static const QString CloseQuestion;
  static const QString ClearQuestion;
  static const QString OverwriteQuestion;

  // Controls.
  TPanel* ClientArea;  // everything below the menu bar
  TImageControl* Image1;
  QPushButton* Button1;
  QPushButton* Button2;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QRadioButton* RadioButton4;
  QRadioButton* RadioButton5;
  QSlider* TrackBar1;
  QSlider* TrackBar2;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QTimer* Timer1;

  // Menu.
  QMenuBar* MainMenu1;
  QMenu* Aplikcia1;
  QAction* Uloi1;
  QAction* Nataj1;
  QAction* Natajksasnmvrcholom1;
  QAction* N1;
  QAction* Koniec1;
  QMenu* Aplikcia2;
  QAction* Spustizastavianimciu1;
  QAction* Vyistiplochu1;

  // Actions of the window (ActionList1), with their shortcuts.
  QAction* animation;
  QAction* save;
  QAction* load;
  QAction* clearbuffer;
  QAction* loadtoother;
  QAction* clearcanvas;

  TOpenDialog OpenDialog1;
  TSaveDialog SaveDialog1;

  // Handlers.
  void FormCreate();
  void FormResize();
  void FormClose(TCloseAction& Action);
  void Koniec1Click();
  void Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void clearbufferExecute();
  void Timer1Timer();
  void animationExecute();
  void CheckBox3Click();
  void clearcanvasExecute();
  void saveExecute();
  void loadExecute();
  void loadtootherExecute();

  // A uniform random number in [0, 1), from the generator FormCreate seeds.
  double Random();

  // Loads FileName in place of the scene, as F3 does with a chosen file.
  void OpenSceneFile(const QString& FileName);
  // The program's command line: "massspring [FILE]" opens FILE as F3 would;
  // a file that does not load is reported and the scene stays empty.
  void OpenCommandLine(const QStringList& Arguments);
  // The undo history and the single step (Unit1Edit.cpp).
  QMenu* Upravy1;
  QAction* Spat1;
  QAction* Znova1;
  QAction* Jedenkrok1;
  QAction* undo;
  QAction* redo;
  QAction* singlestep;
  void undoExecute();
  void redoExecute();
  void singlestepExecute();
  const TSceneHistory& History() const { return FHistory; }

 protected:
  void closeEvent(QCloseEvent* Event) override;
  // A scene file dropped on the window replaces the scene, as F3 does.
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  void CreateControls();
  void CreateMenuAndActions();
  void ConnectHandlers();
  void SetTabOrder();
  void SetUpKeyboard();
  // Stops the timer and shows the start caption.
  void StopAnimation();
  void LoadScene(bool Replace);
  void LoadSceneFile(const QString& FileName, bool Replace);

  // Undo history: every change to the scene goes through Record, which
  // also keeps a drag held meanwhile as an entry of its own.
  void Record(TSceneCommand* Command);
  void BeginDragEntry();
  // Makes the drag so far an entry, if it moved its vertex; says whether it
  // did. The caller brings the history's actions up to date.
  bool EndDragEntry();
  bool DragSoFarMoved() const;
  void UpdateHistoryActions();
  void MoveInHistory(void (TSceneHistory::*Move)());
  void AddVertex(const QString& What, int X, int Y, double Mass);
  TSceneHistory FHistory;
  int FDragEntryIndex = -1;  // the dragged vertex whose entry is being made
  TVector FDragEntryFrom{};  // its position when that entry began
  // Whether the history's actions show the drag so far as what undo takes
  // back; a pointer move brings them up to date only when that changes.
  bool FShownDragMoved = false;
  // A tab and the action's first shortcut, shown after the menu item's caption.
  QString FUndoKeys;
  QString FRedoKeys;

  TAnchorLayout* FClientLayout = nullptr;
  std::unique_ptr<TMassSpring> FMassSpring;
  std::mt19937_64 FRandom;
};

extern TForm1* Form1;
extern TMassSpring* MassSpring;
