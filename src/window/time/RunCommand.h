#pragma once
// A run of the animation, or single steps one after another, as one undo
// entry: undone, the scene is as it was before the run's first step, the
// selection and marks kept; redone, as it was where the run ended. The
// entry keeps the other of the two vertex lists, moved aside, and the
// document's step count, which it sets back and forth with the scene.
#include <QString>
#include <cstddef>
#include <vector>

#include "window/SceneCommands.h"

class TRunCommand : public TSceneCommand {
 public:
  enum TKind { Animation, SingleSteps };
  // Start is the vertex list before the first step, the scene holds the one
  // after the last; Clock is the scene document's step count, where the run
  // ended now and at From before the run. An entry that keeps more than
  // ByteBudget says so in its caption: the next change will forget it.
  TRunCommand(TMassSpring& Scene, TKind Kind, std::vector<TParticles> Start, long long& Clock, long long From,
              std::size_t ByteBudget);
  void redo() override;
  void undo() override;

  // "animácia (247 krokov)", "krok", "3 kroky"; a run too large to keep
  // past the next change says so.
  static QString Caption(TKind Kind, long long Steps, bool TooLarge = false);

 private:
  void Exchange();
  long long& FClock;
  long long FFrom;
  long long FTo;
  bool FPushed = false;
};

// Puts Vertices in place of the scene's vertex list (Vertices gets the old
// one) without dropping the selection or the marks: for a list of the same
// vertices at another moment of the same run.
void PutStateOf(TMassSpring& Scene, std::vector<TParticles>& Vertices);
