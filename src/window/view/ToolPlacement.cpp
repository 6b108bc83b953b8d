/*
 * Chooses screen positions for tool windows by scoring a finite set of candidate rectangles, and
 * applies them through an event filter. The filter reacts to a tool's first show by restoring the
 * position remembered under its object name, or else by gathering the current geometry and
 * searching for a place. Hides and moves update that memory. A resize of the main window searches
 * again, but just for visible tools still standing where the last search put them.
 */
#include "window/view/ToolPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>

namespace {

// Between a tool window and what it keeps clear of.
constexpr int Gap = 8;

// Overlap in square pixels, 0 when the two are apart; widened before multiplying so that the
// product is not computed in int.
long long Covered(const QRect& A, const QRect& B) {
  const QRect Both = A.intersected(B);
  return Both.isEmpty() ? 0 : (long long)Both.width() * Both.height();
}

// A (Size) window placed at X, Y, moved inside Screen.
QRect Inside(const QRect& Screen, int X, int Y, QSize Size) {
  // QRect::right() is left + width - 1, hence the + 1. The outer max wins when Size exceeds
  // Screen, so the top left corner stays on it.
  X = std::max(Screen.left(), std::min(X, Screen.right() + 1 - Size.width()));
  Y = std::max(Screen.top(), std::min(Y, Screen.bottom() + 1 - Size.height()));
  return QRect(QPoint(X, Y), Size);
}

}  // namespace

QRect PlaceToolWindow(const TToolRoom& Room, QSize Wanted, QSize Least) {
  const QRect& S = Room.Screen;
  const QRect& D = Room.Drawing;
  const QRect& M = Room.Main;
  // Never larger than the screen, never smaller than it can be made.
  const QSize Full(std::min(Wanted.width(), S.width()), std::min(Wanted.height(), S.height()));
  Least = Least.boundedTo(Full);

  // The full size, and the full size cut to each band of the screen beside
  // the drawing area, where it can be made that small.
  std::vector<QSize> Sizes{Full};
  // With S.right() 1919 and D.right() 1199, Right is 1919 - 1207 = 712: columns 1208 to 1919, past
  // the gap.
  const int Right = S.right() - (D.right() + Gap), Left = D.left() - Gap - S.left();
  const int Below = S.bottom() - (D.bottom() + Gap), Above = D.top() - Gap - S.top();
  for (const int Room1 : {Right, Left})
    if (Room1 >= Least.width() && Room1 < Full.width()) Sizes.emplace_back(Room1, Full.height());
  for (const int Room1 : {Below, Above})
    if (Room1 >= Least.height() && Room1 < Full.height()) Sizes.emplace_back(Full.width(), Room1);

  // The first choice: right of the main window, level with its top.
  const QPoint Liked(M.right() + 1 + Gap, M.top());
  using TScore = std::tuple<long long, long long, long long, long long, long long>;
  QRect Best;
  TScore BestScore{};
  bool Found = false;
  for (const QSize& Size : Sizes) {
    const int W = Size.width(), H = Size.height();
    // Edges worth trying: flush with the screen, beside or aligned with the main window, the
    // drawing area and, below, each other tool. Inside may still shift them.
    std::vector<int> Xs{S.left(),           S.right() + 1 - W, M.right() + 1 + Gap, M.left() - Gap - W,
                        D.right() + 1 + Gap, D.left() - Gap - W, M.left(),           D.left()};
    std::vector<int> Ys{S.top(),           S.bottom() + 1 - H,  M.top(), M.bottom() + 1 + Gap,
                        M.top() - Gap - H, D.bottom() + 1 + Gap, D.top(), D.top() - Gap - H};
    for (const QRect& Other : Room.Others) {
      Xs.insert(Xs.end(), {Other.right() + 1 + Gap, Other.left() - Gap - W, Other.left()});
      Ys.insert(Ys.end(), {Other.bottom() + 1 + Gap, Other.top() - Gap - H, Other.top()});
    }
    for (const int X : Xs)
      for (const int Y : Ys) {
        const QRect At = Inside(S, X, Y, Size);
        long long OnOthers = 0;
        for (const QRect& Other : Room.Others) OnOthers += Covered(At, Other);
        // Tuples compare from left to right, so one pixel less over the drawing area outweighs any
        // gain in the later terms. The third is the area given up by shrinking.
        const TScore Score{Covered(At, D), OnOthers,
                           (long long)Full.width() * Full.height() - (long long)W * H, Covered(At, M),
                           std::llabs((long long)At.left() - Liked.x()) + std::llabs((long long)At.top() - Liked.y())};
        if (!Found || Score < BestScore) {
          Found = true;
          Best = At;
          BestScore = Score;
        }
      }
  }
  return Best;
}

TToolPlacer::TToolPlacer(QWidget* Main, QWidget* Drawing) : QObject(Main), FMain(Main), FDrawing(Drawing) {
  setObjectName(QStringLiteral("ToolPlacer"));
  FMain->installEventFilter(this);
}

void TToolPlacer::Manage(QWidget* Tool) {
  FTools.emplace_back(Tool);
  Tool->installEventFilter(this);
}

TToolRoom TToolPlacer::RoomFor(const QWidget* Tool) const {
  TToolRoom Room;
  const QScreen* Screen = FMain->screen();
  Room.Screen = Screen != nullptr ? Screen->availableGeometry() : QRect(QPoint(0, 0), FMain->frameGeometry().size());
  Room.Main = FMain->frameGeometry();
  Room.Drawing = QRect(FDrawing->mapToGlobal(QPoint(0, 0)), FDrawing->size());
  // Tools already destroyed leave a null QPointer in the list.
  for (const QPointer<QWidget>& Other : FTools)
    if (Other != nullptr && Other != Tool && Other->isVisible()) Room.Others.push_back(Other->frameGeometry());
  return Room;
}

void TToolPlacer::Place(QWidget* Tool) {
  const auto Left = FLeftAt.constFind(Tool->objectName());
  if (Left != FLeftAt.constEnd()) {
    Tool->move(*Left);
    return;
  }
  PlaceAfresh(Tool);
}

void TToolPlacer::PlaceAfresh(QWidget* Tool) {
  // A window not shown yet has no frame: it gets the main window's.
  const QRect Outer = FMain->frameGeometry(), Inner = FMain->geometry();
  // PlaceToolWindow works with outer sizes while resize() takes the inner one, so the frame is
  // added before and subtracted after.
  const QSize Frame(Outer.width() - Inner.width(), Outer.height() - Inner.height());
  const QSize Least = Tool->minimumSizeHint().expandedTo(Tool->minimumSize()).expandedTo(QSize(1, 1));
  const QRect At = PlaceToolWindow(RoomFor(Tool), Tool->size() + Frame, Least + Frame);
  Tool->resize(At.size() - Frame);
  Tool->move(At.topLeft());
  // Read back from the tool, since FollowMain compares against pos() to tell whether it has moved.
  FPlacedAt.insert(Tool->objectName(), Tool->pos());
}

void TToolPlacer::FollowMain() {
  for (const QPointer<QWidget>& Tool : FTools) {
    if (Tool == nullptr || !Tool->isVisible()) continue;
    const auto Placed = FPlacedAt.constFind(Tool->objectName());
    if (Placed != FPlacedAt.constEnd() && *Placed == Tool->pos()) PlaceAfresh(Tool);
  }
}

bool TToolPlacer::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FMain) {
    // Once the main window has its new frame.
    if (Event->type() == QEvent::Resize) QTimer::singleShot(0, this, [this] { FollowMain(); });
    return false;
  }
  if (!Watched->isWidgetType()) return false;
  auto* Tool = static_cast<QWidget*>(Watched);
  // The mark sits on the widget, so one made anew under the same name passes through Place again
  // and finds its old position.
  if (Event->type() == QEvent::Show && !Tool->property("ToolPlaced").toBool()) {
    // Placed once; from then on the window system keeps it where it is.
    Tool->setProperty("ToolPlaced", true);
    Place(Tool);
  } else if (Event->type() == QEvent::Hide || Event->type() == QEvent::Move) {
    // Moves before the tool is visible do not count; a hide is recorded whether or not the tool
    // still reports itself visible.
    if (Tool->isVisible() || Event->type() == QEvent::Hide) FLeftAt.insert(Tool->objectName(), Tool->pos());
  }
  return false;
}
