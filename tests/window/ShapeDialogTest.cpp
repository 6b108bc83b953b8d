// "Úpravy → Vložiť tvar…": the dialog's fields give the same shape as the
// tool's generate, placed at the last press (else in the middle of the area),
// as one undo entry; a shape that does not fit is refused with the dialog
// left open; the fields keep their values and read either separator.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "WindowTestSupport.h"
#include "platform/core/NumberText.h"
#include "platform/widgets/NumberBox.h"
#include "tool/SimTool.h"
#include "window/shapes/ShapeDialog.h"

namespace {

// Opens the shape dialog as a user would, fills its fields from inside its modal loop and checks
// the resulting scene, the undo history or what the dialog shows. The fixture's helper does the
// opening and closing, and a test supplies only the function that works on the fields. For the
// shapes themselves the command-line tool is the reference: it gets the same values, and both
// texts must agree. The decimal separator is global state, so tests that switch it to a comma set
// it back.
class ShapeInsert : public TWindowTest {
 protected:
  // Opens the dialog with Ctrl+T; Fill sets its fields, then OK (or Cancel)
  // is pressed once it is up.
  void InsertWith(const std::function<void(TShapeDialog&)>& Fill, bool Ok = true) {
    // Key does not return while the modal dialog is open, so the work is done by a timer that
    // fires inside the dialog's own event loop. These locals are captured by reference, which
    // holds because the dialog closes before the function ends.
    bool Seen = false;
    QTimer Poll;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
      auto* Dialog = dynamic_cast<TShapeDialog*>(QApplication::activeModalWidget());
      // Seen is set before Fill runs, so a tick that arrives while Fill is handling events does
      // not start it a second time.
      if (Dialog == nullptr || Seen) return;
      Seen = true;
      Fill(*Dialog);
      // A refused accept leaves the dialog open, and with Seen set nothing would close it again; a
      // test with a shape that is refused passes false for Ok.
      if (Ok)
        Dialog->accept();
      else
        Dialog->reject();
    });
    Poll.start();
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(Seen) << "the dialog came up";
  }
};

struct TShapeCase {
  const char* Name;
  std::function<void(TShapeDialog&)> Fill;
  std::vector<std::string> Generate;  // the same shape from the tool, without --at
};
void PrintTo(const TShapeCase& C, std::ostream* Out) { *Out << C.Name; }

// Both columns must name the same choice: index 1 of GridFixed is "corners" and index 2 of
// GridDiagonals is "both". Options left out on both sides rely on equal defaults. The grid case
// sets no ShapeKind, as the grid is the page shown first.
const TShapeCase ShapeCases[] = {
    {"grid",
     [](TShapeDialog& D) {
       D.GridColumns->setValue(4);
       D.GridRows->setValue(3);
       D.GridSpacing->setValue(25.5);
       D.GridMass->setValue(2);
       D.GridFixed->setCurrentIndex(1);
       D.GridDiagonals->setCurrentIndex(2);
     },
     {"generate", "grid", "--columns", "4", "--rows", "3", "--spacing", "25.5", "--mass", "2", "--fixed", "corners",
      "--diagonals", "both"}},
    {"chain",
     [](TShapeDialog& D) {
       D.ShapeKind->setCurrentIndex(1);
       D.ChainVertices->setValue(7);
       D.ChainSpacing->setValue(30);
       D.ChainMass->setValue(0.5);
       D.ChainFixed->setCurrentIndex(1);
     },
     {"generate", "chain", "--vertices", "7", "--spacing", "30", "--mass", "0.5", "--fixed", "both"}},
    {"ring",
     [](TShapeDialog& D) {
       D.ShapeKind->setCurrentIndex(2);
       D.RingVertices->setValue(9);
       D.RingRadius->setValue(60);
       D.RingMass->setValue(3);
       D.RingSpokes->setChecked(false);
     },
     {"generate", "ring", "--vertices", "9", "--radius", "60", "--mass", "3", "--spokes", "off"}},
    {"bridge_of_fixed_vertices",
     [](TShapeDialog& D) {
       D.ShapeKind->setCurrentIndex(3);
       D.BridgePanels->setValue(5);
       D.BridgeWidth->setValue(50);
       D.BridgeHeight->setValue(40);
       D.BridgeMass->setValue(0);
     },
     {"generate", "bridge", "--panels", "5", "--width", "50", "--height", "40", "--mass", "0"}},
};

class ShapeFromDialog : public ShapeInsert, public ::testing::WithParamInterface<TShapeCase> {};

}  // namespace

TEST_P(ShapeFromDialog, EqualsGenerateWithTheSameValuesAtTheLastPress) {
  // In the move mode a click on empty space sets the place without adding a vertex, which would
  // otherwise appear in the compared text.
  ChooseMode(Form().RadioButton4);
  Click(100, 50);  // empty space
  InsertWith(GetParam().Fill);
  std::vector<std::string> Arguments = GetParam().Generate;
  Arguments.insert(Arguments.end(), {"--at", "100,50", "--decimal-separator", "."});
  std::ostringstream Out, Err;
  ASSERT_EQ(RunSimTool(Arguments, Out, Err), 0) << Err.str();
  // SaveToText writes numbers with the global separator, so it is set to the point the tool was
  // asked for; the grid's 25.5 would differ otherwise. The tool's output ends in a line break that
  // the scene's text lacks.
  FormatSettings.DecimalSeparator = '.';
  EXPECT_EQ(Scene().SaveToText() + "\r\n", Out.str());
  EXPECT_EQ(Form().History().UndoText(), QStringLiteral("vloženie tvaru"));
  EXPECT_EQ(Scene().Marked().size(), Scene().Particles().size()) << "the shape is marked";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Scene().Particles().empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeFromDialog, ::testing::ValuesIn(ShapeCases), TCaseName());

TEST_F(ShapeInsert, WithoutAPressTheShapeGoesToTheMiddleOfTheArea) {
  for (const int Kind : {0, 2}) {  // the default grid and ring
    SCOPED_TRACE(Kind);
    // The shape of the pass before would widen the box measured below.
    Scene().Clear();
    InsertWith([&](TShapeDialog& D) { D.ShapeKind->setCurrentIndex(Kind); });
    ASSERT_FALSE(Scene().Particles().empty());
    // Starting from the infinities lets the first vertex set all four limits. An empty scene would
    // leave them infinite, hence the assertion before this.
    double MinX = INFINITY, MaxX = -INFINITY, MinY = INFINITY, MaxY = -INFINITY;
    for (const TParticles& P : Scene().Particles()) {
      MinX = std::min(MinX, P.Position.X), MaxX = std::max(MaxX, P.Position.X);
      MinY = std::min(MinY, P.Position.Y), MaxY = std::max(MaxY, P.Position.Y);
    }
    EXPECT_NEAR((MinX + MaxX) / 2, Scene().RightX() / 2.0, 1);
    EXPECT_NEAR((MinY + MaxY) / 2, Scene().FloorY() / 2.0, 1);
  }
}

// From x 600 only 79 pixels are left to the wall at 679, too few for ten columns. The shape is
// refused, not shifted inside as a paste is. Fill calls accept itself so that it can look at the
// dialog afterwards, and the helper then cancels.
TEST_F(ShapeInsert, ARefusedShapeKeepsTheDialogOpenWithTheReasonAndNothingChanges) {
  ChooseMode(Form().RadioButton4);
  Click(600, 50);
  InsertWith(
      [](TShapeDialog& D) {
        D.GridColumns->setValue(10);
        D.accept();
        EXPECT_TRUE(D.isVisible()) << "still open";
        EXPECT_TRUE(D.Message->text().contains(QStringLiteral("nezmestí"))) << D.Message->text().toStdString();
        EXPECT_EQ(D.GridColumns->value(), 10) << "the values stay";
        D.GridColumns->setValue(2);
        EXPECT_EQ(D.Message->text(), QString()) << "a changed field clears the reason";
      },
      false);
  EXPECT_TRUE(Dialogs.MessageTexts().isEmpty()) << "no message box";
  EXPECT_TRUE(Scene().Particles().empty());
  EXPECT_EQ(Form().History().Count(), 0);
}

TEST_F(ShapeInsert, TheDialogKeepsItsValuesForTheNextTimeWhetherOkOrCancel) {
  for (const bool Ok : {true, false}) {
    SCOPED_TRACE(Ok);
    // Different numbers for the two passes, so that the Cancel pass cannot succeed on the 5
    // remembered from the OK pass.
    const int Vertices = Ok ? 5 : 7;
    InsertWith(
        [&](TShapeDialog& D) {
          D.ShapeKind->setCurrentIndex(1);
          D.ChainVertices->setValue(Vertices);
          D.ChainMass->setValue(0.75);
          D.ChainFixed->setCurrentIndex(2);
        },
        Ok);
    InsertWith(
        [&](TShapeDialog& D) {
          EXPECT_EQ(D.ShapeKind->currentIndex(), 1);
          EXPECT_EQ(D.ChainVertices->value(), Vertices);
          EXPECT_EQ(D.ChainMass->value(), 0.75);
          EXPECT_EQ(D.ChainFixed->currentIndex(), 2);
          EXPECT_EQ(D.GridColumns->value(), TGridShape().Columns) << "the other pages as they were";
        },
        false);
  }
}

struct TSeparatorCase {
  const char* Name;
  char Own;
  const char* Typed;
  const char* Shown;
};
void PrintTo(const TSeparatorCase& C, std::ostream* Out) { *Out << C.Name; }

class NumberFieldSeparator : public ShapeInsert, public ::testing::WithParamInterface<TSeparatorCase> {
 protected:
  // The separator is shared by the whole process; left as a comma it would change how later tests
  // read and write numbers.
  void TearDown() override {
    FormatSettings.DecimalSeparator = '.';
    ShapeInsert::TearDown();
  }
};

TEST_P(NumberFieldSeparator, ReadsAPointOrACommaAndShowsTheUsersOwn) {
  FormatSettings.DecimalSeparator = GetParam().Own;
  InsertWith(
      [](TShapeDialog& D) {
        // The spin box's inner line edit is typed into directly, with its text selected first so
        // that the keys replace it. A failed assertion leaves only this function, and the helper
        // still closes the dialog.
        QLineEdit* Edit = D.GridMass->findChild<QLineEdit*>();
        ASSERT_NE(Edit, nullptr);
        Edit->selectAll();
        QTest::keyClicks(Edit, QString::fromLatin1(GetParam().Typed));
        // Makes the spin box take over the typed text now, as it would on Enter or loss of focus,
        // so that value and text are the final ones.
        D.GridMass->interpretText();
        EXPECT_EQ(D.GridMass->value(), 0.5);
        EXPECT_EQ(D.GridMass->text(), QString::fromLatin1(GetParam().Shown));
      },
      false);
}

INSTANTIATE_TEST_SUITE_P(Separators, NumberFieldSeparator,
                         ::testing::Values(TSeparatorCase{"PointUnderPoint", '.', "0.5", "0.50"},
                                           TSeparatorCase{"CommaUnderPoint", '.', "0,5", "0.50"},
                                           TSeparatorCase{"PointUnderComma", ',', "0.5", "0,50"},
                                           TSeparatorCase{"CommaUnderComma", ',', "0,5", "0,50"}),
                         TCaseName());

TEST_F(ShapeInsert, CancelAddsNothing) {
  InsertWith([](TShapeDialog&) {}, false);
  EXPECT_TRUE(Scene().Particles().empty());
}

// The preview says what the generator chose itself, and why it refuses a
// shape too light for its springs.
TEST(ShapePreview, TellsOfAHeavierCentreAndOfAMassTooLight) {
  // The dialog is built directly, without the window, and the notes are expected with a comma. The
  // checks below do not end the test when they fail, so the last line still restores the point.
  FormatSettings.DecimalSeparator = ',';
  TShapeDialog Dialog;
  Dialog.ShapeKind->setCurrentIndex(2);
  Dialog.RingVertices->setValue(50);
  Dialog.RingRadius->setValue(40);
  Dialog.RingMass->setValue(1);
  EXPECT_EQ(Dialog.Preview->Note(), QStringLiteral("Stred má hmotnosť 2,4, aby ho priečky nerozkmitali."));
  Dialog.RingSpokes->setChecked(false);
  EXPECT_TRUE(Dialog.Preview->Note().isEmpty()) << "no centre";
  Dialog.RingMass->setValue(0.1);
  EXPECT_TRUE(Dialog.Preview->Error().startsWith(QStringLiteral("Hmotnosť musí byť aspoň 0,17"))) << Dialog.Preview->Error().toStdString();
  FormatSettings.DecimalSeparator = '.';
}
