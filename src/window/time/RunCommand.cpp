// The undo entry of a run.
#include "window/time/RunCommand.h"

#include <utility>

#include "platform/core/SlovakCount.h"

// FTo is taken from Clock as it stands, so the entry must be created before the clock moves on:
// from 100 to 250 it holds 150 steps.
TRunCommand::TRunCommand(TMassSpring& Scene, TKind Kind, std::vector<TParticles> Start, long long& Clock,
                         long long From, std::size_t ByteBudget)
    : TSceneCommand(Scene, QString(), std::move(Start)), FClock(Clock), FFrom(From), FTo(Clock) {
  Recount();
  setText(Caption(Kind, FTo - FFrom, HeldBytes() > ByteBudget));
}

QString TRunCommand::Caption(TKind Kind, long long Steps, bool TooLarge) {
  QString Text = Kind == Animation ? QStringLiteral("animácia (%1)").arg(QString::fromStdString(CountOf(Steps, NounStep)))
                 : Steps == 1      ? QStringLiteral("krok")
                                   : QString::fromStdString(CountOf(Steps, NounStep));
  if (TooLarge) Text += QStringLiteral(", priveľká scéna: ďalšia zmena ju zabudne");
  return Text;
}

void TRunCommand::redo() {
  // The first time, when the entry is pushed, the scene is already where
  // the run ended.
  if (FPushed) {
    Exchange();
    FClock = FTo;
  }
  FPushed = true;
  Made(true);
}

void TRunCommand::undo() {
  Exchange();
  FClock = FFrom;
}

// The scene's list and FKept trade places, so the same call serves undo and redo as long as the
// two alternate.
void TRunCommand::Exchange() {
  PutStateOf(FScene, FKept);
  Recount();
}

void PutStateOf(TMassSpring& Scene, std::vector<TParticles>& Vertices) {
  // Selection and marks are copied before the exchange and set again after it; their indices still
  // fit because both lists hold the same vertices.
  const int Selected = Scene.GetSelected();
  std::vector<int> Marked = Scene.Marked();
  Scene.ExchangeParticles(Vertices);
  Scene.SetSelected(Selected);
  Scene.SetMarked(std::move(Marked));
}
