// The tool windows of "Zobraziť": the inspector ("Vlastnosti", F7), its
// edits as undo entries and its refusals, and the plot ("Graf", F8) with the
// rows it records and writes as CSV.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <sstream>

#include "WindowTestSupport.h"
#include "platform/core/NumberText.h"
#include "platform/qt/BitmapImage.h"
#include "scene/DrawingArea.h"
#include "window/inspector/InspectorWindow.h"
#include "window/plot/PlotWindow.h"

namespace {

// Vertex 0 fixed at (100, 100); vertex 1 (mass 2) hanging at (100, 150) on
// a spring of rest length 40; vertex 2 (mass 3) beside it, joined to 1.
const std::string Start = "%100#100#0#0#0#1#1#40#%100#150#2#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#";

class ToolWindows : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    Scene().LoadFromText(Start, true);
    Scene().Draw();
  }
  void TearDown() override {
    FormatSettings.DecimalSeparator = '.';
    TWindowTest::TearDown();
  }
  TInspectorWindow& Inspector() { return *Form().Inspector; }
  // Presses vertex 1 in the move mode, which makes it the inspected one,
  // and opens the inspector with F7.
  void InspectVertexOne() {
    ChooseMode(Form().RadioButton4);
    Click(100, 150);
    Key(Qt::Key_F7);
    ASSERT_TRUE(WaitFor([&] { return Inspector().isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Inspector()));
  }
  // Types Text into Field as a user does: click, select all, type, Return.
  static void Type(QLineEdit* Field, const QString& Text) {
    QTest::mouseClick(Field, Qt::LeftButton);
    Field->selectAll();
    QTest::keyClicks(Field, Text);
    QTest::keyClick(Field, Qt::Key_Return);
  }
  std::string Text() const { return MassSpring->SaveToText(); }
};

TEST_F(ToolWindows, F7AndF8ShowAndHideTheirWindows) {
  for (const auto& [Key, Window] : {std::pair<Qt::Key, QWidget*>{Qt::Key_F7, Form().Inspector},
                                    std::pair<Qt::Key, QWidget*>{Qt::Key_F8, Form().Plot}}) {
    EXPECT_FALSE(Window->isVisible());
    TWindowTest::Key(Key);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(Window->isWindow()) << "a window of its own, beside the main window";
    TWindowTest::Key(Key);
    EXPECT_FALSE(Window->isVisible());
  }
  // The menu items do the same; the close button hides.
  ClickMenuItem(Qt::Key_Z, Form().Vlastnosti1);
  EXPECT_TRUE(Form().Inspector->isVisible());
  Form().Inspector->close();
  EXPECT_FALSE(Form().Inspector->isVisible());
  EXPECT_FALSE(QApplication::activeModalWidget()) << "not modal";
}

TEST_F(ToolWindows, TheInspectorShowsTheSceneAndThePressedVertex) {
  InspectVertexOne();
  EXPECT_TRUE(Inspector().Totals->text().startsWith(
      QStringLiteral("Vrcholy: 3 (pevné: 1)\nPružiny: 2\nCelková hmotnosť: 5\nKinetická energia: 0")))
      << Inspector().Totals->text().toStdString();
  EXPECT_TRUE(Inspector().Vertex->text().startsWith(QStringLiteral("Vrchol č. 1, pohyblivý")));
  EXPECT_EQ(Inspector().Mass->text(), QStringLiteral("2"));
  EXPECT_EQ(Inspector().PositionY->text(), QStringLiteral("150"));
  QTableWidget& Springs = *Inspector().Springs;
  ASSERT_EQ(Springs.rowCount(), 2);
  EXPECT_EQ(Springs.item(0, 0)->text(), QStringLiteral("0"));
  EXPECT_EQ(Springs.item(0, 2)->text(), QStringLiteral("50"));
  EXPECT_EQ(Springs.item(0, 3)->text(), QStringLiteral("1.25"));
  // Stretched by a quarter: the yellow-green the spring is drawn in.
  EXPECT_EQ(Springs.item(0, 3)->background().color(), QColor(64, 255, 0));
}

struct TEditCase {
  const char* Name;
  char Separator;
  QLineEdit* TInspectorWindow::*Field;
  const char* Typed;
  const char* Entry;  // the undo entry's name
  std::string After;  // the scene text after the edit
};

class InspectorEdit : public ToolWindows, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(InspectorEdit, IsOneUndoEntryThatGivesBackTheExactValues) {
  const TEditCase& Edit = GetParam();
  FormatSettings.DecimalSeparator = Edit.Separator;
  InspectVertexOne();
  Type(Inspector().*Edit.Field, QString::fromUtf8(Edit.Typed));
  EXPECT_EQ(Inspector().Message->text(), QString());
  EXPECT_EQ(Text(), Edit.After);
  EXPECT_EQ(Form().History().Count(), 1);
  EXPECT_EQ(Form().undo->text(), QStringLiteral("Späť: ") + QString::fromUtf8(Edit.Entry));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Start);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(), Edit.After);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, InspectorEdit,
    ::testing::Values(
        TEditCase{"MassWithComma", ',', &TInspectorWindow::Mass, "7,25", "zmena hmotnosti",
                  "%100#100#0#0#0#1#1#40#%100#150#7,25#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"MassZeroFixes", '.', &TInspectorWindow::Mass, "0", "upevnenie vrcholu",
                  "%100#100#0#0#0#1#1#40#%100#150#0#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"PositionX", '.', &TInspectorWindow::PositionX, "123.5", "zmena polohy",
                  "%100#100#0#0#0#1#1#40#%123.5#150#2#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"VelocityY", '.', &TInspectorWindow::VelocityY, "-2e-3", "zmena rýchlosti",
                  "%100#100#0#0#0#1#1#40#%100#150#2#0#-0.002#2#0#40#2#60#%160#150#3#0#0#1#1#60#"}),
    TCaseName());

TEST_F(ToolWindows, PevnyFixesAMovableVertexAndATypedMassFreesIt) {
  InspectVertexOne();
  QTest::mouseClick(Inspector().Fix, Qt::LeftButton);
  EXPECT_EQ(MassSpring->Particles()[1].Mass, 0);
  EXPECT_FALSE(Inspector().Fix->isEnabled()) << "already fixed";
  Type(Inspector().Mass, QStringLiteral("4"));
  EXPECT_EQ(MassSpring->Particles()[1].Mass, 4);
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Start);
}

TEST_F(ToolWindows, ARestLengthTypedInTheTableChangesBothEntries) {
  InspectVertexOne();
  QTableWidget& Springs = *Inspector().Springs;
  // The user works in the inspector: it is the active window.
  Inspector().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Inspector(), 2000));
  Springs.setFocus();
  Springs.setCurrentCell(1, TInspectorWindow::RestLengthColumn);
  QTest::keyClick(&Springs, Qt::Key_F2);  // edit the cell
  QLineEdit* Editor = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (Editor = Springs.viewport()->findChild<QLineEdit*>()) != nullptr; }));
  Editor->selectAll();
  QTest::keyClicks(Editor, QStringLiteral("62.5"));
  QTest::keyClick(Editor, Qt::Key_Return);
  WaitFor([&] { return Form().History().Count() > 0; });  // the table commits a moment later
  EXPECT_EQ(Text(), "%100#100#0#0#0#1#1#40#%100#150#2#0#0#2#0#40#2#62.5#%160#150#3#0#0#1#1#62.5#");
  EXPECT_EQ(Form().undo->text(), QStringLiteral("Späť: zmena dĺžky pružiny"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Start);
}

struct TRefusalCase {
  const char* Name;
  QLineEdit* TInspectorWindow::*Field;
  const char* Typed;
  const char* Message;
};

class InspectorRefusal : public ToolWindows, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(InspectorRefusal, SaysWhyBesideTheFieldsAndChangesNothing) {
  InspectVertexOne();
  Type(Inspector().*GetParam().Field, QString::fromUtf8(GetParam().Typed));
  EXPECT_EQ(Inspector().Message->text(), QString::fromUtf8(GetParam().Message));
  EXPECT_EQ(Text(), Start);
  EXPECT_EQ(Form().History().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, InspectorRefusal,
    ::testing::Values(
        TRefusalCase{"NotANumber", &TInspectorWindow::Mass, "abc", "„abc“ nie je číslo."},
        TRefusalCase{"CommaWhereThePointIsTheSeparator", &TInspectorWindow::Mass, "2,5", "„2,5“ nie je číslo."},
        TRefusalCase{"NegativeMass", &TInspectorWindow::Mass, "-1",
                     "Hmotnosť musí byť 0 (pevný vrchol) alebo od 0.001 do 1 000 000."},
        TRefusalCase{"TooLarge", &TInspectorWindow::VelocityX, "1e999", "Číslo „1e999“ je príliš veľké."},
        TRefusalCase{"OutsideTheArea", &TInspectorWindow::PositionY, "501", "Poloha musí ležať v ploche: y od 0 do 500."},
        TRefusalCase{"TooFast", &TInspectorWindow::VelocityY, "20000",
                     "Rýchlosť môže mať najviac 10 000 px/krok v každom smere."}),
    TCaseName());

TEST_F(ToolWindows, AZeroRestLengthIsRefused) {
  InspectVertexOne();
  Inspector().Springs->item(0, TInspectorWindow::RestLengthColumn)->setText(QStringLiteral("0"));
  EXPECT_EQ(Inspector().Message->text(),
            QStringLiteral("Pokojová dĺžka musí byť väčšia ako 0 a najviac 1 000 000 px."));
  EXPECT_EQ(Text(), Start);
  EXPECT_EQ(Inspector().Springs->item(0, TInspectorWindow::RestLengthColumn)->text(), QStringLiteral("40"))
      << "the stored length is shown again";
}

TEST_F(ToolWindows, ThePlotRecordsEverySingleStepAndWritesItAsCsv) {
  InspectVertexOne();
  Key(Qt::Key_F8);
  ASSERT_TRUE(Form().Plot->isVisible());
  // The same scene stepped alone gives the values the rows must hold.
  TBitmapImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Alone(&Image);
  Alone.LoadFromText(Start, true);
  const int Steps = 7;
  for (int I = 0; I < Steps; ++I) Key(Qt::Key_F6);
  const std::vector<TPlotWindow::TRow>& Rows = Form().Plot->Rows();
  ASSERT_EQ(Rows.size(), std::size_t(Steps));
  for (int I = 0; I < Steps; ++I) {
    Alone.Step(true, 0.005);
    const TPlotWindow::TRow& Row = Rows[std::size_t(I)];
    EXPECT_EQ(Row.Step, I + 1);
    EXPECT_EQ(Row.Time, double((long double)(I + 1) * 0.005));
    EXPECT_EQ(Row.Vertex, 1);
    EXPECT_EQ(Row.X, Alone.Particles()[1].Position.X);
    EXPECT_EQ(Row.Y, Alone.Particles()[1].Position.Y);
  }
  // Paused, nothing is recorded.
  QTest::mouseClick(Form().Plot->Pause, Qt::LeftButton);
  Key(Qt::Key_F6);
  EXPECT_EQ(Rows.size(), std::size_t(Steps));

  // "Uložiť ako CSV": a header, then one line a step, numbers read back exactly.
  const QString File = TempPath(QStringLiteral("graf.csv"));
  Dialogs.ExpectFile(File);
  QTest::mouseClick(Form().Plot->Save, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(File); }));
  std::istringstream Csv(ReadBytes(File).toStdString());
  std::string Line;
  std::getline(Csv, Line);
  EXPECT_EQ(Line, "time,vertex,x,y,speed,spring_length,kinetic_energy");
  int Count = 0;
  while (std::getline(Csv, Line)) {
    const TPlotWindow::TRow& Row = Rows[std::size_t(Count++)];
    std::istringstream Fields(Line);
    std::string Time, Vertex, X, Y;
    std::getline(Fields, Time, ',');
    std::getline(Fields, Vertex, ',');
    std::getline(Fields, X, ',');
    std::getline(Fields, Y, ',');
    EXPECT_EQ(StrToFloat(Time, '.'), Row.Time);
    EXPECT_EQ(Vertex, "1");
    EXPECT_EQ(StrToFloat(X, '.'), Row.X);
    EXPECT_EQ(StrToFloat(Y, '.'), Row.Y);
  }
  EXPECT_EQ(Count, Steps);
}

}  // namespace
