// "Úpravy → Vložiť tvar…": the dialog's fields give the same shape as the
// tool's generate, placed at the last press, as one undo entry; a shape that
// does not fit is refused.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <sstream>

#include "WindowTestSupport.h"
#include "platform/core/NumberText.h"
#include "tool/SimTool.h"
#include "window/shapes/ShapeDialog.h"

namespace {

class ShapeInsert : public TWindowTest {
 protected:
  // Opens the dialog with Ctrl+T; Fill sets its fields, then OK (or Cancel)
  // is pressed once it is up.
  void InsertWith(const std::function<void(TShapeDialog&)>& Fill, bool Ok = true) {
    bool Seen = false;
    QTimer Poll;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
      auto* Dialog = dynamic_cast<TShapeDialog*>(QApplication::activeModalWidget());
      if (Dialog == nullptr || Seen) return;
      Seen = true;
      Fill(*Dialog);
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
  ChooseMode(Form().RadioButton4);
  Click(100, 50);  // empty space
  InsertWith(GetParam().Fill);
  std::vector<std::string> Arguments = GetParam().Generate;
  Arguments.insert(Arguments.end(), {"--at", "100,50", "--decimal-separator", "."});
  std::ostringstream Out, Err;
  ASSERT_EQ(RunSimTool(Arguments, Out, Err), 0) << Err.str();
  FormatSettings.DecimalSeparator = '.';
  EXPECT_EQ(Scene().SaveToText() + "\r\n", Out.str());
  EXPECT_EQ(Form().History().UndoText(), QStringLiteral("vloženie tvaru"));
  EXPECT_EQ(Scene().Marked().size(), Scene().Particles().size()) << "the shape is marked";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Scene().Particles().empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeFromDialog, ::testing::ValuesIn(ShapeCases), TCaseName());

TEST_F(ShapeInsert, WithoutAPressTheShapeGoesToTheTopLeftCorner) {
  InsertWith([](TShapeDialog&) {});
  ASSERT_EQ(Scene().Particles().size(), 100u) << "the default grid, 10 x 10";
  EXPECT_EQ(Scene().Particles()[0].Position.X, 0);
  EXPECT_EQ(Scene().Particles()[0].Position.Y, 0);
}

TEST_F(ShapeInsert, AShapeThatDoesNotFitIsRefusedAndNothingChanges) {
  ChooseMode(Form().RadioButton4);
  Click(600, 50);
  Dialogs.Expect(TAnswer::ClickOk);
  InsertWith([](TShapeDialog& D) { D.GridColumns->setValue(10); });
  ASSERT_EQ(Dialogs.MessageTexts().size(), 1);
  EXPECT_TRUE(Dialogs.MessageTexts()[0].contains(QStringLiteral("nezmestí"))) << Dialogs.MessageTexts()[0].toStdString();
  EXPECT_TRUE(Scene().Particles().empty());
  EXPECT_EQ(Form().History().Count(), 0);
}

TEST_F(ShapeInsert, CancelAddsNothing) {
  InsertWith([](TShapeDialog&) {}, false);
  EXPECT_TRUE(Scene().Particles().empty());
}

// The preview says what the generator chose itself, and why it refuses a
// shape too light for its springs.
TEST(ShapePreview, TellsOfAHeavierCentreAndOfAMassTooLight) {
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
