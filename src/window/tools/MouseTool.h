#pragma once
// A mouse tool: what one editing mode does with a press, a move and a
// release in the drawing area, its caption and what it draws over the
// picture. The form makes a radio button for each tool of its list of modes
// (Unit1Form.cpp) and forwards the events of its three mouse handlers to the
// chosen one. A new mode is a new tool and a row in that list, and a new
// gesture of a mode is a change to that mode's tool.
#include <QRect>
#include <QString>
#include <Qt>

class TSceneDocument;

// One press, move or release, at X, Y in the drawing area's pixels (x to the
// right, y downwards). The editing modes read neither the button nor the
// modifier keys; they are passed on for tools that do.
struct TMouseInput {
  Qt::MouseButton Button;  // Qt::NoButton for a move
  Qt::KeyboardModifiers Shift;
  int X;
  int Y;
};

// The values of the controls that set up what a tool makes, read at the
// moment it is made.
class TToolSettings {
 public:
  // The mass of a vertex added now.
  virtual double NewVertexMass() = 0;
  // The rest length of a spring joined now between vertices A and B, in
  // pixels.
  virtual double NewSpringRestLength(int A, int B) = 0;

 protected:
  ~TToolSettings() = default;
};

class TMouseTool {
 public:
  explicit TMouseTool(TSceneDocument& Document) : FDocument(Document) {}
  virtual ~TMouseTool() = default;
  TMouseTool(const TMouseTool&) = delete;
  TMouseTool& operator=(const TMouseTool&) = delete;

  // The caption of the mode's radio button.
  virtual QString Caption() const = 0;
  // What the tool draws over the picture (a frame), null while it draws
  // nothing; it changes with a move or a release only.
  virtual QRect Overlay() const { return {}; }

  // A press; the form repaints after every press.
  virtual void MouseDown(const TMouseInput& Input) = 0;
  // A move, with or without a button held; says whether to repaint.
  virtual bool MouseMove(const TMouseInput&) { return false; }
  // A release; it never repaints.
  virtual void MouseUp(const TMouseInput&) {}

 protected:
  TSceneDocument& FDocument;
};
