// Where the tool windows open: on the screens classrooms have, with the main
// window centred as the program places it, each tool window lies inside the
// screen's available area and leaves the drawing area uncovered wherever the
// screen has the room, covering at worst the control column.
#include <gtest/gtest.h>

#include <ostream>

#include "CaseName.h"
#include "window/view/ToolPlacement.h"

namespace {

// Frames as a desktop draws them: 4 pixels on the sides and below, a title
// bar of 30; the main window's client area 887 x 546 under a menu bar of 22,
// the drawing area at (8, 8) in it, 679 x 530.
constexpr int Side = 4, Title = 30, MenuBar = 22;

struct TScreenCase {
  const char* Name;
  QRect Screen;  // available area, in the desktop's (logical) pixels
  bool Room;     // whether a tool window fits beside the drawing area
};

void PrintTo(const TScreenCase& C, std::ostream* Out) { *Out << C.Name; }

// 2560 x 1600 at a scale of 2 is 1280 x 800 logical pixels; each screen has
// a panel of 32 (16 at scale 2) along its bottom.
const TScreenCase Screens[] = {
    {"laptop_1366x768", QRect(0, 0, 1366, 736), false},
    {"full_hd_1920x1080", QRect(0, 0, 1920, 1048), true},
    {"scale_2_2560x1600", QRect(0, 0, 1280, 784), false},
    {"second_screen_1920x1080_right", QRect(1920, 0, 1920, 1048), true},
};

TToolRoom RoomOn(const QRect& Screen) {
  const QSize Frame(887 + 2 * Side, 546 + MenuBar + Title + Side);
  const QRect Main(Screen.left() + (Screen.width() - Frame.width()) / 2,
                   Screen.top() + (Screen.height() - Frame.height()) / 2, Frame.width(), Frame.height());
  TToolRoom Room;
  Room.Screen = Screen;
  Room.Main = Main;
  Room.Drawing = QRect(Main.left() + Side + 8, Main.top() + Title + MenuBar + 8, 679, 530);
  return Room;
}

struct TTool {
  const char* Name;
  QSize Wanted, Least;  // with the frame
};

// The inspector, the plot and the guide as they open, and as small as they
// can be made.
const TTool Tools[] = {{"inspector", QSize(548, 554), QSize(330, 420)},
                       {"plot", QSize(620, 470), QSize(600, 400)},
                       {"guide", QSize(688, 654), QSize(200, 150)}};

long long Covered(const QRect& A, const QRect& B) {
  const QRect Both = A.intersected(B);
  return Both.isEmpty() ? 0 : (long long)Both.width() * Both.height();
}

class ToolPlacement : public ::testing::TestWithParam<TScreenCase> {};

TEST_P(ToolPlacement, EachToolWindowOpensInsideTheScreenAndOffTheDrawingAreaWhereThereIsRoom) {
  const TScreenCase& Case = GetParam();
  const TToolRoom Room = RoomOn(Case.Screen);
  for (const TTool& Tool : Tools) {
    SCOPED_TRACE(Tool.Name);
    const QRect At = PlaceToolWindow(Room, Tool.Wanted, Tool.Least);
    EXPECT_TRUE(Case.Screen.contains(At)) << At.x() << ", " << At.y() << " " << At.width() << " x " << At.height();
    EXPECT_GE(At.width(), Tool.Least.width());
    EXPECT_GE(At.height(), Tool.Least.height());
    if (Case.Room) {
      EXPECT_EQ(Covered(At, Room.Drawing), 0);
      EXPECT_EQ(At.size(), Tool.Wanted);
    }
    // Where it must cover something, it covers less of the drawing area
    // than the window would centred on the screen, and none of its left
    // half.
    const QRect Centred(Case.Screen.center() - QPoint(At.width() / 2, At.height() / 2), At.size());
    EXPECT_LE(Covered(At, Room.Drawing), Covered(Centred, Room.Drawing));
    QRect LeftHalf = Room.Drawing;
    LeftHalf.setWidth(LeftHalf.width() / 2);
    EXPECT_EQ(Covered(At, LeftHalf), 0);
  }
}

TEST_P(ToolPlacement, AWindowOpenedBesideAnotherCoversItNoMoreThanTheScreenForces) {
  const TScreenCase& Case = GetParam();
  TToolRoom Room = RoomOn(Case.Screen);
  const QRect Inspector = PlaceToolWindow(Room, Tools[0].Wanted, Tools[0].Least);
  Room.Others.push_back(Inspector);
  const QRect Plot = PlaceToolWindow(Room, Tools[1].Wanted, Tools[1].Least);
  EXPECT_TRUE(Case.Screen.contains(Plot));
  // The drawing area comes first: the plot covers no more of it than it
  // would alone.
  EXPECT_LE(Covered(Plot, Room.Drawing), Covered(PlaceToolWindow(RoomOn(Case.Screen), Tools[1].Wanted, Tools[1].Least), Room.Drawing));
  if (Case.Room) {
    EXPECT_EQ(Covered(Plot, Room.Drawing), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolPlacement, ::testing::ValuesIn(Screens), TCaseName());

TEST(ToolPlacementLimits, AWindowLargerThanTheScreenIsCutToIt) {
  TToolRoom Room = RoomOn(QRect(0, 0, 800, 600));
  EXPECT_EQ(PlaceToolWindow(Room, QSize(2000, 1500), QSize(2000, 1500)), QRect(0, 0, 800, 600));
  EXPECT_TRUE(QRect(0, 0, 800, 600).contains(PlaceToolWindow(Room, QSize(2000, 1500), QSize(100, 100))));
}

}  // namespace
