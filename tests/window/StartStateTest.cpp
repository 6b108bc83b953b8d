// The window as it starts, its layout and what a resize does.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "WindowTestSupport.h"

namespace {

// Pins down the window as it first appears, its captions, values, geometry, menus, shortcuts and
// tab order, and then how a resize carries over to the controls and the scene. StartState and
// Resize are two names for one fixture, which gives the tests a form and its scene. Most checks
// run over small local tables, with a trace naming the row that failed. The sizes belong together:
// a change to the client area's 887 by 546 affects the picture, the right-hand column, the scene's
// bounds and the resize results.
constexpr unsigned White = 0xFFFFFF, Black = 0x000000, Silver = 0xC0C0C0;

using StartState = TWindowTest;

TEST_F(StartState, ControlsHaveTheirCaptionsAndStartValues) {
  TForm1& F = Form();
  EXPECT_EQ(F.windowTitle(), "Mass spring system");
  EXPECT_EQ(F.Button1->text(), "Spustiť animáciu (F5)");
  EXPECT_EQ(F.Button2->text(), "Vyčistiť plochu (F10)");
  EXPECT_EQ(F.GroupBox1->title(), "Práca s vrcholmi");
  EXPECT_EQ(F.GroupBox2->title(), "Animácia");

  // QAbstractButton is the common base of check boxes and radio buttons, so one table serves both.
  // Of the five modes only the first may be checked.
  struct TBox {
    QAbstractButton* Control;
    const char* Caption;
    bool Checked;
  };
  for (const TBox& Box :
       {TBox{F.CheckBox1, "Odtrhávanie spojení", true}, TBox{F.CheckBox2, "Náhodná váha", true},
        TBox{F.CheckBox3, "Zobrazenie váh", true}, TBox{F.RadioButton1, "Pridávanie vrcholov", true},
        TBox{F.RadioButton2, "Pridávanie spojení", false}, TBox{F.RadioButton5, "Mazanie spojení", false},
        TBox{F.RadioButton3, "Pridávanie pevných vrcholov", false},
        TBox{F.RadioButton4, "Presúvať vrcholy", false}}) {
    SCOPED_TRACE(Box.Caption);
    EXPECT_EQ(Box.Control->text(), QString::fromUtf8(Box.Caption));
    EXPECT_EQ(Box.Control->isChecked(), Box.Checked);
    // The whole caption fits in the control.
    EXPECT_GE(Box.Control->width(), Box.Control->sizeHint().width());
  }

  struct TText {
    QLabel* Label;
    const char* Caption;
    bool Bold;
  };
  for (const TText& Text : {TText{F.Label1, "Váha pridávaných vrcholov", true}, TText{F.Label2, "1", false},
                            TText{F.Label3, "10", false}, TText{F.Label4, "Dĺžka pridávanej pružiny", true},
                            TText{F.Label5, "10", false}, TText{F.Label6, "100", false}}) {
    SCOPED_TRACE(Text.Caption);
    EXPECT_EQ(Text.Label->text(), QString::fromUtf8(Text.Caption));
    EXPECT_EQ(Text.Label->font().bold(), Text.Bold);
    EXPECT_GE(Text.Label->width(), Text.Label->sizeHint().width());
  }

  // TickEvery is the spacing of the marks in slider units: the second bar, 10 to 100 with a mark
  // at each 5, starts at 50.
  struct TBar {
    QSlider* Bar;
    int Min, Max, Position, TickEvery;
  };
  for (const TBar& Bar : {TBar{F.TrackBar1, 1, 19, 1, 1}, TBar{F.TrackBar2, 10, 100, 50, 5}}) {
    SCOPED_TRACE(Bar.Bar->objectName().toStdString());
    EXPECT_EQ(Bar.Bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(Bar.Bar->minimum(), Bar.Min);
    EXPECT_EQ(Bar.Bar->maximum(), Bar.Max);
    EXPECT_EQ(Bar.Bar->value(), Bar.Position);
    EXPECT_EQ(Bar.Bar->tickInterval(), Bar.TickEvery);
    EXPECT_EQ(Bar.Bar->tickPosition(), QSlider::TicksBelow);
  }

  // An inactive timer means the animation does not run by itself. The interval is in milliseconds,
  // and the type matters because Qt's default is a coarse timer, which may drift from its
  // interval.
  EXPECT_FALSE(F.Timer1->isActive());
  EXPECT_EQ(F.Timer1->interval(), 5);
  EXPECT_EQ(F.Timer1->timerType(), Qt::PreciseTimer);
}

TEST_F(StartState, SceneIsEmptyAndDrawnWithItsGroundBand) {
  EXPECT_TRUE(Scene().Particles().empty());
  // -1 stands for no vertex, in both the selection and the drag.
  EXPECT_EQ(Scene().GetSelected(), -1);
  EXPECT_EQ(Scene().GetDragged(), -1);
  EXPECT_TRUE(Scene().ShowWeights());
  // The floor lies 30 above the bottom of the picture, 530 - 30 = 500, and the right wall is the
  // picture's full width. The line drawn for the ground is at row 503, slightly below the floor.
  EXPECT_EQ(Scene().FloorY(), 500);
  EXPECT_EQ(Scene().RightX(), 679);

  const QImage& Bitmap = Form().Image1->Picture().Bitmap();
  // Ends the test on a wrong size, as the pixel positions below are worked out for exactly this
  // bitmap. They cover the first column, the middle and the last column, 678.
  ASSERT_EQ(Bitmap.size(), QSize(679, 530));
  // White above the ground line, the black line on the 27th row from the
  // bottom, silver below it.
  for (int X : {0, 340, 678}) {
    SCOPED_TRACE(X);
    EXPECT_EQ(Pixel(X, 0), White);
    EXPECT_EQ(Pixel(X, 502), White);
    EXPECT_EQ(Pixel(X, 530 - 27), Black);
    EXPECT_EQ(Pixel(X, 530 - 26), Silver);
    EXPECT_EQ(Pixel(X, 529), Silver);
  }
}

TEST_F(StartState, LayoutMatchesTheDesignBelowTheMenuBar) {
  TForm1& F = Form();
  EXPECT_EQ(F.ClientArea->size(), QSize(887, 546));
  // The client area starts right under the menu bar, so the design coordinates below need no
  // allowance for the menu's height.
  EXPECT_EQ(F.ClientArea->mapTo(&F, QPoint(0, 0)).y(), F.MainMenu1->height());

  struct TPlace {
    QWidget* Control;
    QRect Rect;
  };
  // Each rectangle is relative to the control's parent, so those of the track bars count from
  // their group box. The widths add up: 8 + 679 + 7 + 185 + 8 = 887 for the client area, and 8 +
  // 169 + 8 = 185 inside a group box.
  for (const TPlace& Place :
       {TPlace{F.Image1, QRect(8, 8, 679, 530)}, TPlace{F.Button1, QRect(694, 8, 185, 33)},
        TPlace{F.Button2, QRect(694, 48, 185, 17)}, TPlace{F.GroupBox2, QRect(694, 72, 185, 81)},
        TPlace{F.GroupBox1, QRect(694, 160, 185, 378)}, TPlace{F.TrackBar1, QRect(8, 192, 169, 33)},
        TPlace{F.TrackBar2, QRect(8, 264, 169, 33)}}) {
    SCOPED_TRACE(Place.Control->objectName().toStdString());
    EXPECT_EQ(Place.Control->geometry(), Place.Rect);
  }
  // Text controls keep their design place; they may only be wider.
  for (QWidget* Control : std::initializer_list<QWidget*>{F.RadioButton1, F.RadioButton2, F.RadioButton5,
                                                          F.RadioButton3, F.RadioButton4, F.CheckBox2,
                                                          F.Label1, F.Label4, F.CheckBox1, F.CheckBox3}) {
    SCOPED_TRACE(Control->objectName().toStdString());
    // QRect::right() is x + width - 1, the last column still covered, so it is compared with the
    // parent's width less one.
    EXPECT_LE(Control->geometry().right(), Control->parentWidget()->width() - 1);
  }
  EXPECT_EQ(F.RadioButton3->pos(), QPoint(8, 96));
  EXPECT_EQ(F.CheckBox2->pos(), QPoint(16, 168));
  EXPECT_EQ(F.CheckBox3->pos(), QPoint(8, 48));
}

TEST_F(StartState, MinimumSizeKeepsTheDesignHeightAndAllowsNarrowing) {
  TForm1& F = Form();
  const QSize Minimum = F.minimumSize();
  // The menu bar is added because the 546 of the design is the client area alone. At the minimum
  // width of 492 the picture still has 284: 8 + 284 + 7 + 185 + 8.
  EXPECT_EQ(Minimum.height(), 546 + F.MainMenu1->height());
  EXPECT_EQ(Minimum.width(), 492);
  // Qt limits a resize to the minimum size, so asking for far less must give exactly that minimum.
  F.resize(100, 100);
  EXPECT_EQ(F.size(), Minimum);
}

TEST_F(StartState, WindowStartsCentredOnItsScreen) {
  // availableGeometry leaves out the space of task bars and panels, and frameGeometry includes the
  // title bar, so it is the whole window that must be centred in the usable area.
  const QRect Screen = Form().screen()->availableGeometry();
  // The frame may add a few pixels on either side.
  const QPoint Centre = Form().frameGeometry().center();
  EXPECT_LE(std::abs(Centre.x() - Screen.center().x()), 3);
  EXPECT_LE(std::abs(Centre.y() - Screen.center().y()), 3);
}

TEST_F(StartState, MenusShowTheirItemsAndShortcuts) {
  TForm1& F = Form();
  const QList<QAction*> Menus = F.MainMenu1->actions();
  ASSERT_EQ(Menus.size(), 5);
  EXPECT_EQ(Menus[0]->text(), "Súbor");
  EXPECT_EQ(Menus[1]->text(), "Úpravy");
  EXPECT_EQ(Menus[2]->text(), "Zobraziť");
  EXPECT_EQ(Menus[3]->text(), "Animácia");
  EXPECT_EQ(Menus.last()->text(), "Pomocník") << "help is the last menu";

  // Separators are turned into "-" for File and Edit only; in the View list below they appear as
  // their empty text. The part of a text after the tab is what Qt shows in the menu's shortcut
  // column.
  QStringList File, Edit, View, Animation, Help;
  for (QAction* Item : F.Aplikcia1->actions())
    File << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
  for (QAction* Item : F.Upravy1->actions()) Edit << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
  for (QAction* Item : {F.Spat1, F.Znova1}) EXPECT_FALSE(Item->isEnabled()) << "nothing to undo or redo at start";
  EXPECT_TRUE(F.DistanceRestLength->isCheckable());
  EXPECT_FALSE(F.DistanceRestLength->isChecked()) << "joins take the slider's length at start";
  for (QAction* Item : F.Zobrazit1->actions()) View << Item->text();
  for (QAction* Item : F.Aplikcia2->actions()) Animation << Item->text();
  for (QAction* Item : F.Pomocnik1->actions()) Help << Item->text();
  EXPECT_EQ(File,
            QStringList({"Uložiť\tF2", "Načítaj\tF3", "Načítaj k súčasným vrcholom\tF4", "Nahrať animáciu…", "-",
                         "Koniec"}));
  EXPECT_EQ(Edit, QStringList({"Späť\tCtrl+Z", "Znova\tCtrl+Y", "-", "Dĺžka spojenia podľa vzdialenosti", "-",
                               "Vystrihnúť\tCtrl+X", "Kopírovať\tCtrl+C", "Vložiť\tCtrl+V",
                               "Vložiť tvar…\tCtrl+T", "Odstrániť vybrané vrcholy\tDel", "Vybrať všetko\tCtrl+A"}));
  EXPECT_EQ(View, QStringList({"Vlastnosti\tF7", "Graf\tF8", "Časová os\tF9", "", "Zväčšiť\tCtrl++",
                               "Zmenšiť\tCtrl+-", "Skutočná veľkosť\tCtrl+0", "Celá obrazovka\tF11", "", "Dráhy",
                               "Vektory rýchlosti"}));
  EXPECT_EQ(Animation, QStringList({"Spustiť / zastaviť animáciu\tF5", "Jeden krok\tF6", "Krok späť\tShift+F6",
                                    "Rýchlosť", "Vyčistiť plochu\tF10", "Fyzika…"}));
  EXPECT_EQ(Help, QStringList({"Návod\tF1", "Klávesové skratky", "O programe"}));

  struct TShortcut {
    QAction* Action;
    QList<QKeySequence> Keys;
  };
  for (const TShortcut& S : {TShortcut{F.animation, {Qt::Key_F5}}, TShortcut{F.save, {Qt::Key_F2}},
                             TShortcut{F.load, {Qt::Key_F3}}, TShortcut{F.loadtoother, {Qt::Key_F4}},
                             TShortcut{F.clearcanvas, {Qt::Key_F10}}, TShortcut{F.singlestep, {Qt::Key_F6}},
                             TShortcut{F.help, {Qt::Key_F1}}, TShortcut{F.undo, {Qt::CTRL | Qt::Key_Z}},
                             TShortcut{F.properties, {Qt::Key_F7}}, TShortcut{F.plot, {Qt::Key_F8}},
                             TShortcut{F.redo, {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}}}) {
    SCOPED_TRACE(S.Action->objectName().toStdString());
    // The lists are compared in order, so Ctrl+Y must come first for redo and Ctrl+Shift+Z second.
    EXPECT_EQ(S.Action->shortcuts(), S.Keys);
    // With this context a shortcut works wherever the focus is in the window, and the action has
    // to be among the window's own actions as well as in a menu.
    EXPECT_EQ(S.Action->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(F.actions().contains(S.Action));
  }
  EXPECT_TRUE(F.clearbuffer->shortcut().isEmpty());
  // A menu item is its command's one action, so no key is claimed twice.
  for (QAction* Item : F.Aplikcia1->actions() + F.Upravy1->actions() + F.Zobrazit1->actions() +
                           F.Aplikcia2->actions() + F.Pomocnik1->actions())
    if (!Item->isSeparator()) {
      EXPECT_TRUE(F.actions().contains(Item)) << Item->text().toStdString();
    }
  QStringList Claimed;
  for (QAction* Action : F.actions())
    for (const QKeySequence& Key : Action->shortcuts()) Claimed << Key.toString();
  // The set drops duplicates, so equal sizes mean that no key occurs twice. Qt treats a key
  // claimed by two enabled actions as ambiguous and triggers neither.
  EXPECT_EQ(Claimed.size(), QSet<QString>(Claimed.begin(), Claimed.end()).size()) << Claimed.join(' ').toStdString();
}

TEST_F(StartState, TabVisitsTheControlsInTheirOrderAndOnlyTheChosenMode) {
  TForm1& F = Form();
  F.Button1->setFocus();
  QStringList Visited;
  // The focus is noted before each Tab, so nine rounds give eight stops and then Button1 again,
  // which shows that the cycle closes. The five mode buttons count as one stop, the checked one.
  for (int I = 0; I < 9; ++I) {
    Visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                            : QStringLiteral("-"));
    Key(Qt::Key_Tab);
  }
  EXPECT_EQ(Visited, QStringList({"Button1", "RadioButton1", "CheckBox2", "TrackBar1", "TrackBar2",
                                  "CheckBox1", "CheckBox3", "Button2", "Button1"}));
  EXPECT_EQ(F.Image1->focusPolicy(), Qt::NoFocus);
}

using Resize = TWindowTest;

TEST_F(Resize, GrowingMovesTheGroundLineAndTheRightWallAndOnlyImage1AndGroupBox1Grow) {
  TForm1& F = Form();
  Scene().AddParticle(MakeVector(600, 480), MakeVector(0, 0), 1);
  F.resize(F.width() + 120, F.height() + 70);
  // The window system may deliver the new size later, so the test waits until the client area has
  // grown from 887 by 546 to 1007 by 616 before reading the geometry.
  ASSERT_TRUE(WaitFor([&] { return F.ClientArea->size() == QSize(1007, 616); }));

  // The picture takes the whole growth, 679 + 120 by 530 + 70. The right-hand column only moves,
  // from 694 to 814, and GroupBox1 gains the 70 in height: 378 + 70 = 448.
  EXPECT_EQ(F.Image1->geometry(), QRect(8, 8, 799, 600));
  EXPECT_EQ(F.Button1->geometry(), QRect(814, 8, 185, 33));
  EXPECT_EQ(F.Button2->geometry(), QRect(814, 48, 185, 17));
  EXPECT_EQ(F.GroupBox2->geometry(), QRect(814, 72, 185, 81));
  EXPECT_EQ(F.GroupBox1->geometry(), QRect(814, 160, 185, 448));
  EXPECT_EQ(F.RadioButton1->pos(), QPoint(8, 24));

  // The bounds follow the picture by the same rule as at the start: 600 - 30 = 570 for the floor
  // and the full width, 799, for the wall.
  EXPECT_EQ(Scene().FloorY(), 570);
  EXPECT_EQ(Scene().RightX(), 799);
  ASSERT_EQ(F.Image1->Picture().Bitmap().size(), QSize(799, 600));
  EXPECT_EQ(Pixel(798, 600 - 27), Black);
  EXPECT_EQ(Pixel(798, 599), Silver);
  EXPECT_EQ(Pixel(798, 500), White);  // the old ground line is gone
  // The vertex was drawn at its place (the repaint came with the resize).
  EXPECT_EQ(Pixel(600, 480), Black);
}

// The window loses 887 - 492 = 395 in width, all of it from the picture, which goes from 679 to
// 284. The height is at its minimum already, so the floor stays at 500. The vertex at x 650 is
// then far outside the wall, and the resize itself must not pull it in.
TEST_F(Resize, ShrinkingMovesNoVertexOutsideTheNewBounds) {
  TForm1& F = Form();
  Scene().AddParticle(MakeVector(650, 480), MakeVector(0, 0), 1);
  F.resize(F.minimumSize());
  ASSERT_TRUE(WaitFor([&] { return F.ClientArea->width() == 492; }));
  EXPECT_EQ(F.Image1->width(), 284);
  EXPECT_EQ(Scene().RightX(), 284);
  EXPECT_EQ(Scene().FloorY(), 500);
  EXPECT_EQ(Scene().Particles()[0].Position.X, 650);
  EXPECT_EQ(Scene().Particles()[0].Position.Y, 480);
}

}  // namespace
