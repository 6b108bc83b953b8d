// The window without a mouse: the menus from the keyboard, the focus after
// a menu is closed, Return on buttons and the focus marks.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WindowTestSupport.h"

namespace {

class Keyboard : public TWindowTest {
 protected:
  QWidget* Focused() const { return QApplication::focusWidget(); }
  // Puts the keyboard focus on Control the way Tab does.
  void TabTo(QWidget* Control) {
    for (int I = 0; I < 20 && Focused() != Control; ++I) Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), Control);
  }
};

struct TMenuCase {
  const char* Name;
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;  // what opens the menu
  const char* Menu;                                             // the menu that opens
};

class MenuFromKeyboard : public Keyboard, public ::testing::WithParamInterface<TMenuCase> {};

TEST_P(MenuFromKeyboard, OpensAndEscapeGivesTheFocusBack) {
  TabTo(Form().Button2);
  for (const auto& [KeyCode, Modifiers] : GetParam().Keys) Key(KeyCode, Modifiers);
  ASSERT_TRUE(MenuOpens()) << "no menu open";
  EXPECT_EQ(OpenMenu()->objectName(), GetParam().Menu);

  QTest::keyClick(OpenMenu(), Qt::Key_Escape);
  // Settled: the menu closed, the focus back and the menu bar let go.
  WaitFor([&] {
    return OpenMenu() == nullptr && Focused() == Form().Button2 &&
           Form().MainMenu1->activeAction() == nullptr;
  });
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_EQ(Focused(), Form().Button2)
      << "focus on " << (Focused() ? Focused()->objectName().toStdString() : "-");
  EXPECT_EQ(Form().MainMenu1->activeAction(), nullptr) << "the menu bar still highlights a menu";

  // Tab and Return work on the controls again, and open no menu.
  Key(Qt::Key_Backtab);
  EXPECT_EQ(Focused(), Form().CheckBox3);
  Key(Qt::Key_Tab);
  Dialogs.Expect(TAnswer::ClickCancel);
  Key(Qt::Key_Return);  // Button2: the clearing question
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_EQ(Dialogs.MessageTexts(), QStringList{TForm1::ClearQuestion});
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuFromKeyboard,
                         ::testing::Values(TMenuCase{"alt_then_down",
                                                     {{Qt::Key_Alt, Qt::NoModifier},
                                                      {Qt::Key_Down, Qt::NoModifier}},
                                                     "Aplikcia1"},
                                           TMenuCase{"alt_s", {{Qt::Key_S, Qt::AltModifier}}, "Aplikcia1"},
                                           TMenuCase{"alt_u", {{Qt::Key_U, Qt::AltModifier}}, "Upravy1"},
                                           TMenuCase{"alt_z", {{Qt::Key_Z, Qt::AltModifier}}, "Zobrazit1"},
                                           TMenuCase{"alt_a", {{Qt::Key_A, Qt::AltModifier}}, "Aplikcia2"},
                                           TMenuCase{"alt_p", {{Qt::Key_P, Qt::AltModifier}}, "Pomocnik1"}),
                         TCaseName());

TEST_F(Keyboard, AMenuItemRunsFromTheKeyboard) {
  Key(Qt::Key_A, Qt::AltModifier);
  ASSERT_TRUE(MenuOpens());
  QTest::keyClick(OpenMenu(), Qt::Key_Return);  // the first item: start / stop
  EXPECT_TRUE(WaitFor([&] { return Form().Timer1->isActive(); }));
  EXPECT_EQ(Form().Button1->text(), TForm1::StopCaption);
  Key(Qt::Key_F5);
}

TEST_F(Keyboard, ReturnAndSpacePressAFocusedButton) {
  TabTo(Form().Button1);
  for (Qt::Key Press : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(QKeySequence(Press).toString().toStdString());
    Key(Press);
    EXPECT_TRUE(Form().Timer1->isActive());
    Key(Press);
    EXPECT_FALSE(Form().Timer1->isActive());
  }
}

// A control with the focus looks different from the same control without it,
// before any Tab was pressed.
TEST_F(Keyboard, FocusedControlsShowAFocusMark) {
  for (QWidget* Control : std::initializer_list<QWidget*>{Form().Button1, Form().Button2, Form().CheckBox1,
                                                          Form().CheckBox2, Form().RadioButton1}) {
    SCOPED_TRACE(Control->objectName().toStdString());
    Form().Image1->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([&] { return Form().Image1->hasFocus(); }));
    const QImage Without = Control->grab().toImage();
    Control->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([&] { return Control->hasFocus(); }));
    EXPECT_NE(Control->grab().toImage(), Without);
  }
}

}  // namespace
