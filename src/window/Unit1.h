#pragma once
// The main window: the drawing area, the controls on the right, the menu,
// the actions with their shortcuts and the animation timer. The form is a
// thin layer over one document (TSceneDocument: the scene, its undo history,
// the drag): its handlers read the controls and call TSceneDocument or the
// mouse tool of the chosen mode; the drawing area and the tool windows are
// repainted from the scene document's notice. Unit1Form.cpp describes the form
// (controls, menus, actions, wiring); Unit1.cpp holds the handlers.
//
// How the members are named: the controls, menu items and actions bear the
// names the window's design gives them, and those names stay. Controls are
// named by their kind and a number in the order they were placed (Button1,
// CheckBox3, TrackBar2), menus and menu items by their caption with the
// Slovak accents dropped and a number added (Aplikcia1 is "Súbor", Uloi1 is
// "Uložiť", N1 a separator), actions by a short lower-case word (save,
// clearcanvas), and handlers by their control and event (Image1MouseDown,
// Timer1Timer) or their action (saveExecute). The line beside each one says
// what it is for the user. A command is one action: the design's name of its
// menu item (Jedenkrok1) and its action's name (singlestep) are the same
// QAction, whose caption, keys and state are set in one place.
//
// Every handler may throw; the connections to Qt run each one through the
// error guard, which reports the error and lets the program go on.
#include <QMainWindow>
#include <memory>
#include <random>
#include <vector>

#include "platform/widgets/Anchors.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/Panel.h"
#include "scene/UnitMassSpring.h"
#include "window/SceneDocument.h"
#include "window/recording/WindowRecording.h"
#include "window/time/TickPace.h"
#include "window/tools/MouseTool.h"
#include "window/view/MotionView.h"
#include "window/view/WindowZoom.h"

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
class TInspectorWindow;
class TPlotWindow;
class TTimelineWindow;

// What closing the window does, as the close handler leaves it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm1 : public QMainWindow, private TToolSettings {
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
  static const QString RecordCaption;          // "Nahrať animáciu…", while nothing is recorded
  static const QString StopRecordingCaption;   // "Zastaviť nahrávanie", while it records

  // ---- Controls ----
  TPanel* ClientArea;           // everything below the menu bar
  TImageControl* Image1;        // the drawing area: the scene, edited with the mouse
  QPushButton* Button1;         // "Spustiť animáciu (F5)" / "Zastaviť animáciu (F5)"
  QPushButton* Button2;         // "Vyčistiť plochu (F10)": removes every vertex
  QGroupBox* GroupBox1;         // "Práca s vrcholmi": the modes, the mass, the spring length
  QGroupBox* GroupBox2;         // "Animácia": tearing and mass labels
  QCheckBox* CheckBox1;         // "Odtrhávanie spojení": tearing on or off
  QCheckBox* CheckBox2;         // "Náhodná váha": new vertices get a random mass in [1, 10)
  QCheckBox* CheckBox3;         // "Zobrazenie váh": mass labels beside the vertices
  QRadioButton* RadioButton1;   // "Pridávanie vrcholov": a press adds a vertex
  QRadioButton* RadioButton2;   // "Pridávanie spojení": two presses join two vertices
  QRadioButton* RadioButton3;   // "Pridávanie pevných vrcholov": a press adds a fixed vertex
  QRadioButton* RadioButton4;   // "Presúvať vrcholy": drag vertices
  QRadioButton* RadioButton5;   // "Mazanie spojení": two presses separate two vertices
  QSlider* TrackBar1;           // the mass of new vertices, 1 to 10 in steps of 0.5
  QSlider* TrackBar2;           // the rest length of new springs, 10 to 100 pixels
  QLabel* Label1;               // "Váha pridávaných vrcholov": heading of the mass controls
  QLabel* Label2;               // "1": the mass slider's left end
  QLabel* Label3;               // "10": the mass slider's right end
  QLabel* Label4;               // "Dĺžka pridávanej pružiny": heading of the length slider
  QLabel* Label5;               // "10": the length slider's left end
  QLabel* Label6;               // "100": the length slider's right end
  QTimer* Timer1;               // the animation: one step every 5 ms while it runs
  // Added to the design: the value each slider gives, under its middle.
  QLabel* MassValue;            // the mass TrackBar1 gives, grey while the mass is random
  QLabel* LengthValue;          // the rest length TrackBar2 gives, in pixels

  // ---- Menu ----
  QMenuBar* MainMenu1;
  QMenu* Aplikcia1;                      // "Súbor": files and the end
  QAction* Uloi1;                        // "Uložiť": saves the scene (save)
  QAction* Nataj1;                       // "Načítaj": loads a scene in place of this one (load)
  QAction* Natajksasnmvrcholom1;         // "Načítaj k súčasným vrcholom": adds a scene (loadtoother)
  // Added to the design: the recording of the drawing area into a file.
  QAction* Nahratanimaciu1;              // "Nahrať animáciu…" / "Zastaviť nahrávanie" (record)
  QAction* N1;                           // separator
  QAction* Koniec1;                      // "Koniec": closes the window, after a question
  QMenu* Upravy1;                        // "Úpravy": undo and redo
  QAction* Spat1;                        // "Späť": undoes the last change (undo)
  QAction* Znova1;                       // "Znova": makes an undone change again (redo)
  QAction* DistanceRestLength;           // "Dĺžka spojenia podľa vzdialenosti": joins start at rest
  // Added to the design: the marked vertices (a selection of several).
  QAction* Odstranit1;                   // "Odstrániť vybrané vrcholy" (removemarked)
  QAction* Vybratvsetko1;                // "Vybrať všetko" (markall)
  QAction* Vystrihnut1;                  // "Vystrihnúť" (cut)
  QAction* Kopirovat1;                   // "Kopírovať" (copy)
  QAction* Vlozit1;                      // "Vložiť" (paste)
  QAction* Vlozittvar1;                  // "Vložiť tvar…" (insertshape)
  // Added to the design: "Zobraziť", the tool windows.
  QMenu* Zobrazit1;                      // "Zobraziť"
  QAction* Vlastnosti1;                  // "Vlastnosti": the inspector (properties)
  QAction* Graf1;                        // "Graf": quantities over time (plot)
  QAction* Casovaos1;                    // "Časová os": the run's steps and a stopwatch (timeline)
  QAction* Zvacsit1;                     // "Zväčšiť": the next zoom step (zoomin)
  QAction* Zmensit1;                     // "Zmenšiť": the zoom step before (zoomout)
  QAction* Skutocnavelkost1;             // "Skutočná veľkosť": zoom 100 % (actualsize)
  QAction* Celaobrazovka1;               // "Celá obrazovka": full screen (fullscreen)
  QAction* Drahy1;                       // "Dráhy": the paths of the marked vertices (paths)
  QAction* Vektoryrychlosti1;            // "Vektory rýchlosti": velocity arrows (velocities)
  QMenu* Aplikcia2;                      // "Animácia"
  QAction* Spustizastavianimciu1;        // "Spustiť / zastaviť animáciu" (animation)
  QAction* Jedenkrok1;                   // "Jeden krok": one step while stopped (singlestep)
  QAction* Krokspat1;                    // "Krok späť": the scene one step earlier (stepback)
  QMenu* Rychlost1;                      // "Rýchlosť": the speeds, one of them chosen
  QAction* Rychlosti1[6];                // "1/10×" to "4×", in the order of Speeds
  QAction* Vyistiplochu1;                // "Vyčistiť plochu" (clearcanvas)
  QAction* Fyzika1;                      // "Fyzika…": the scene's model and its numbers, from a dialog
  QMenu* Pomocnik1;                      // "Pomocník": help, the last menu
  QAction* Navod1;                       // "Návod": the Slovak guide in the help window (help)
  QAction* Klavesoveskratky1;            // "Klávesové skratky": the list of every key
  QAction* Oprograme1;                   // "O programe": name, version, licence, Qt version

  // ---- Actions, with their shortcuts (where a menu shows one, the same
  // action as its menu item above) ----
  QAction* animation;    // F5: starts or stops the animation
  QAction* save;         // F2: saves the scene to a file
  QAction* load;         // F3: loads a file in place of the scene
  QAction* clearbuffer;  // no key: drops a half-made connection when the mode changes
  QAction* loadtoother;  // F4: adds a file's vertices to the scene
  QAction* clearcanvas;  // F10: removes every vertex, after a question
  QAction* undo;         // Ctrl+Z
  QAction* redo;         // Ctrl+Y, Ctrl+Shift+Z
  QAction* singlestep;   // F6: one step of the animation while it is stopped
  QAction* help;         // F1: opens the guide
  QAction* properties;   // F7: shows or hides the inspector
  QAction* plot;         // F8: shows or hides the plot
  QAction* removemarked; // Delete: removes the marked vertices
  QAction* markall;      // Ctrl+A: marks every vertex
  QAction* unmark;       // Escape: clears the marks
  QAction* cut;          // Ctrl+X: copies the marked vertices, then removes them
  QAction* copy;         // Ctrl+C: the marked vertices to the clipboard as a scene text
  QAction* paste;        // Ctrl+V: a scene text from the clipboard added and marked
  QAction* insertshape;  // Ctrl+T: a ready shape from a dialog, at the last press
  QAction* record;       // no key: starts recording the drawing area into a file, or finishes it
  QAction* stepback;     // Shift+F6: the scene one step earlier, while stopped
  QAction* slower;       // "-" (and the keypad's): the next slower speed
  QAction* faster;       // "+" (and the keypad's): the next faster speed
  QAction* timeline;     // F9: shows or hides the timeline
  QAction* zoomin;       // Ctrl++ (Ctrl+=): the drawing area larger, the world the same
  QAction* zoomout;      // Ctrl+-: smaller again
  QAction* actualsize;   // Ctrl+0: one screen pixel a unit
  QAction* fullscreen;   // F11: full screen or back (Escape leaves it too)
  QAction* paths;        // no key: the paths of the marked (or inspected) vertices, on or off
  QAction* velocities;   // no key: the velocity arrows, on or off

  TInspectorWindow* Inspector;  // "Vlastnosti", hidden at start
  TPlotWindow* Plot;            // "Graf", hidden at start
  TTimelineWindow* Timeline;    // "Časová os", hidden at start

  TOpenDialog OpenDialog1;  // chooses a scene file to load
  TSaveDialog SaveDialog1;  // chooses where to save the scene
  TSaveDialog RecordDialog1;  // chooses the file a recording goes into (WebP, GIF or MP4)

  // While recording: "● Nahrávanie", the frames and the time they last, in
  // the menu bar's corner (outside the drawing area); hidden otherwise.
  QLabel* RecordingMark;
  // While the speed is not 1×: "Rýchlosť 1/4×", beside the recording's mark.
  QLabel* SpeedMark;
  // How a recording opens its file, and how many frames may wait for its
  // encoder (0: as many as 256 MiB hold); the tests make them slow or few.
  TWindowRecording::TOpenFile OpenAnimationFile = &TAnimationFile::Open;
  int MaxQueuedFrames = 0;
  // The recording going on, or null.
  const TWindowRecording* Recording() const { return FRecording.get(); }
  // Records FileName, a frame every Every ticks, from the picture shown now,
  // as "Nahrať animáciu…" does once its questions are answered.
  void StartRecording(const QString& FileName, int Every);
  // Ends the recording, if one is recorded: its file is completed in the
  // background (TRecordingEnd), and a failure of its encoder shown then.
  void StopRecording();
  // Whether the file of a stopped recording is still being written.
  bool WritingRecording() const;

  // ---- Handlers ----
  void FormCreate();
  void FormResize();
  void FormClose(TCloseAction& Action);
  void Koniec1Click();
  void Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void clearbufferExecute();
  void Timer1Timer();
  // The timer's timeout: Timer1Timer, and once more while the run is an
  // interval behind the clock and there is time to spare (TTickPace).
  void AnimationTimeout();
  void animationExecute();
  void CheckBox3Click();
  void clearcanvasExecute();
  void saveExecute();
  void loadExecute();
  void loadtootherExecute();
  void undoExecute();
  void redoExecute();
  void singlestepExecute();
  void propertiesExecute();
  void plotExecute();
  void removemarkedExecute();
  void markallExecute();
  void unmarkExecute();
  void cutExecute();
  void copyExecute();
  void pasteExecute();
  void insertshapeExecute();
  void physicsExecute();
  void recordExecute();
  void zoominExecute();
  void zoomoutExecute();
  void actualsizeExecute();
  void fullscreenExecute();
  void pathsExecute();
  void velocitiesExecute();
  void stepbackExecute();
  void slowerExecute();
  void fasterExecute();
  void timelineExecute();
  void helpExecute();
  void Klavesoveskratky1Click();
  void Oprograme1Click();

  // The speed, an index of Speeds (NormalSpeed at start): the timer's
  // interval and the ticks made at each of its timeouts.
  int Speed() const { return FSpeed; }
  void SetSpeed(int Index);
  // The scene at Step of the present run, while the animation is stopped,
  // as the timeline's slider puts it.
  void GoToStep(long long Step);

  // A uniform random number in [0, 1), from the generator FormCreate seeds.
  double Random();

  // Loads FileName in place of the scene, as F3 does with a chosen file.
  void OpenSceneFile(const QString& FileName);
  // The program's command line: "massspring [FILE]" opens FILE as F3 would;
  // a file that does not load is reported and the scene stays empty.
  void OpenCommandLine(const QStringList& Arguments);

  TSceneDocument& Document() { return *FDocument; }
  TWindowZoom& View() { return *FView; }
  TMotionView& Motion() { return *FMotion; }
  const TSceneHistory& History() const { return FDocument->History(); }

 protected:
  void closeEvent(QCloseEvent* Event) override;
  // A scene file dropped on the window replaces the scene, as F3 does.
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  void CreateControls();
  // The menus and every command's action, from one table.
  void CreateMenuAndActions();
  // Caption as the command's text, which its menu shows with its first key.
  static void SetCaption(QAction* Command, const QString& Caption);
  void CreateTools();
  void CreateToolWindows();
  void ConnectHandlers();
  void SetTabOrder();
  void SetUpKeyboard();
  // Stops the timer and shows the start caption.
  void StopAnimation();
  // One step of the scene, as a tick of the timer makes it (Single: as F6
  // does); a step that fails stops the animation and is raised.
  void StepScene(bool Single);
  // A step failed with Error: the animation stops, and Error is raised
  // again, saying that undo brings back where the run began.
  template <class E>
  [[noreturn]] void FailedStep(const E& Error);
  // What depends on whether the animation runs and where the run stands:
  // the step back, the timeline.
  void UpdateRunActions();
  // Gives the drawing area's picture to the recording through Take, if one
  // is recorded; a frame that finds the encoder's queue full ends it.
  void Record(bool (TWindowRecording::*Take)(const QImage&));
  // The recording's encoder failed: it ends, and the failure is reported.
  void RecordingFailed();
  void UpdateRecordingMark();
  // Gives the marks at the menu bar's right end (speed, recording) the room
  // their texts need.
  void FitMenuMarks();
  // The drawing area and the menu's captions follow the scene document's notice.
  void SceneChanged(TSceneChanges Changes);
  // Draws the scene for an event that repaints whatever it changed, unless
  // the notice of its Changes has drawn it already.
  void RepaintAfter(TSceneChanges Changes);
  void LoadScene(bool Replace);
  void LoadSceneFile(const QString& FileName, bool Replace);
  // Another scene (a replacing load, a clear): the plot and the paths start
  // afresh, the plot saying Why.
  void StartViewsAfresh(const QString& Why);
  // The captions and states of undo and redo, from TSceneDocument.
  void UpdateHistoryActions();
  // The texts of MassValue and LengthValue from the sliders.
  void UpdateSliderValues();

  // The tool of the first chosen mode in screen order, or null when no mode
  // is chosen.
  TMouseTool* ChosenTool() const;
  // What the tools draw over the picture: the first one's that draws.
  QRect ToolOverlay() const;
  // What the controls give a new vertex and a new spring.
  double NewVertexMass() override;
  // The mass TrackBar1 gives: 1 to 10 in steps of 0.5.
  double SliderMass() const;
  double NewSpringRestLength(int A, int B) override;

  std::unique_ptr<TSceneDocument> FDocument;
  // Each mode's radio button and its tool, in screen order.
  struct TModeTool {
    QRadioButton* Button;
    std::unique_ptr<TMouseTool> Tool;
  };
  std::vector<TModeTool> FTools;
  TMouseTool* FUnchosenTool = nullptr;  // takes a press when no mode is chosen

  // The last press in the drawing area, where a paste or a shape goes, and
  // whether there was one since the last copy (else a paste goes 20 pixels
  // right and down from where it was copied).
  QPoint FLastPress;
  bool FPressed = false;
  bool FPressedSinceCopy = false;

  int FSpeed;
  TTickPace FTickPace;
  void StartTickPace();
  std::unique_ptr<TWindowRecording> FRecording;
  bool FCloseWhenWritten = false;  // a close waits for a recording's file
  // Ends the recording as StopRecording does; Behind: the encoder did not
  // keep up, which the user hears once the file is complete.
  void EndRecording(bool Behind);
  // Completes what a stopped recording wrote: its failure, or with Behind
  // the note that the encoder did not keep up, raised.
  void RecordingWritten(TWindowRecording& Done, bool Behind);
  int FRecordEvery = 4;         // K of the last recording
  QTimer* FRecordingClock;      // refreshes the mark while recording

  TAnchorLayout* FClientLayout = nullptr;
  std::unique_ptr<TWindowZoom> FView;  // the zoom and full screen
  std::unique_ptr<TMotionView> FMotion;  // paths and velocity arrows
  std::mt19937_64 FRandom;
};

// The window, and the scene it edits.
extern TForm1* Form1;
extern TMassSpring* MassSpring;
