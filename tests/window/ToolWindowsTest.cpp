// The tool windows of "Zobraziť": the inspector ("Vlastnosti", F7), its
// edits as undo entries and its refusals, and the plot ("Graf", F8) with the
// rows it records and writes as CSV.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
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
#include "tool/SimTool.h"
#include "window/inspector/InspectorWindow.h"
#include "window/inspector/ValueField.h"
#include "window/plot/PlotWindow.h"

namespace {

// Vertex 0 fixed at (100, 100); vertex 1 (mass 2) hanging at (100, 150) on
// a spring of rest length 40; vertex 2 (mass 3) beside it, joined to 1.
const std::string Start = "%100#100#0#0#0#1#1#40#%100#150#2#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#";

// Opens each test with the small scene of Start loaded and drawn, and gives the steps the tests
// share: pressing vertex 1 and opening the inspector, typing into a field, and reading the scene
// back as text. Comparing whole texts shows an unwanted change anywhere in the scene, not just in
// the value edited.
class ToolWindows : public TWindowTest {
 protected:
  // The base comes first, since the scene loaded here belongs to the window it sets up.
  void SetUp() override {
    TWindowTest::SetUp();
    Scene().LoadFromText(Start, true);
    Scene().Draw();
  }
  // The decimal separator is shared by the whole program, so a test that sets a comma must not
  // leave it to the next one. Doing it here covers a test that ends early at a failed ASSERT as
  // well.
  void TearDown() override {
    FormatSettings.DecimalSeparator = '.';
    TWindowTest::TearDown();
  }
  TInspectorWindow& Inspector() { return *Form().Inspector; }
  // Presses vertex 1 in the move mode, which makes it the inspected one,
  // and opens the inspector with F7.
  void InspectVertexOne() {
    // The vertex is pressed before F7, so the inspector already has one to show when it opens. The
    // function returns void because the ASSERT macros need that.
    ChooseMode(Form().RadioButton4);
    Click(100, 150);
    Key(Qt::Key_F7);
    ASSERT_TRUE(WaitFor([&] { return Inspector().isVisible(); }));
    // Visible is true as soon as the window is shown; exposed means the window system has it on
    // the screen, which the clicks and keys that follow rely on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Inspector()));
  }
  // Types Text into Field as a user does: click, select all, type, Return.
  static void Type(QLineEdit* Field, const QString& Text) {
    // A click may change the field's text to the exact value, so the selection is made after it
    // and the typed text replaces all of it. Return hands the edit in.
    QTest::mouseClick(Field, Qt::LeftButton);
    Field->selectAll();
    QTest::keyClicks(Field, Text);
    QTest::keyClick(Field, Qt::Key_Return);
  }
  std::string Text() const { return MassSpring->SaveToText(); }
};

// Both windows go through the same round: hidden at first, shown by the key, hidden by the same
// key again.
TEST_F(ToolWindows, F7AndF8ShowAndHideTheirWindows) {
  for (const auto& [Key, Window] : {std::pair<Qt::Key, QWidget*>{Qt::Key_F7, Form().Inspector},
                                    std::pair<Qt::Key, QWidget*>{Qt::Key_F8, Form().Plot}}) {
    EXPECT_FALSE(Window->isVisible());
    // The loop's own Key hides the inherited function of that name, so the call names the class.
    TWindowTest::Key(Key);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(Window->isWindow()) << "a window of its own, beside the main window";
    TWindowTest::Key(Key);
    EXPECT_FALSE(Window->isVisible());
  }
  // The menu items do the same; the close button hides.
  ClickMenuItem(Qt::Key_Z, Form().Vlastnosti1);
  // Closing must only hide the window: it is asked for its state again after close.
  EXPECT_TRUE(Form().Inspector->isVisible());
  Form().Inspector->close();
  EXPECT_FALSE(Form().Inspector->isVisible());
  EXPECT_FALSE(QApplication::activeModalWidget()) << "not modal";
}

TEST_F(ToolWindows, TheInspectorShowsTheSceneAndThePressedVertex) {
  InspectVertexOne();
  // The masses 0, 2 and 3 make 5, and the vertex of mass 0 is the fixed one. Only the beginning is
  // compared, so the text may go on after the kinetic energy.
  EXPECT_TRUE(Inspector().Totals->text().startsWith(
      QStringLiteral("Vrcholy: 3 (pevné: 1)\nPružiny: 2\nCelková hmotnosť: 5\nKinetická energia: 0")))
      << Inspector().Totals->text().toStdString();
  EXPECT_TRUE(Inspector().Vertex->text().startsWith(QStringLiteral("Vrchol č. 1, pohyblivý")));
  EXPECT_EQ(Inspector().Mass->text(), QStringLiteral("2"));
  EXPECT_EQ(Inspector().PositionY->text(), QStringLiteral("150"));
  QTableWidget& Springs = *Inspector().Springs;
  ASSERT_EQ(Springs.rowCount(), 2);
  EXPECT_EQ(Springs.item(0, 0)->text(), QStringLiteral("0"));
  // From (100, 100) to (100, 150) the spring is 50 long; over its rest length of 40 that is the
  // ratio 1.25 in the next column.
  EXPECT_EQ(Springs.item(0, 2)->text(), QStringLiteral("50"));
  EXPECT_EQ(Springs.item(0, 3)->text(), QStringLiteral("1.25"));
  // Stretched by a quarter: the yellow-green the spring is drawn in.
  EXPECT_EQ(Springs.item(0, 3)->background().color(), QColor(64, 255, 0));
}

// One edit of one field. The field is a pointer to member, because the table is built before there
// is a window whose field it could point to.
struct TEditCase {
  const char* Name;
  char Separator;
  TValueField* TInspectorWindow::*Field;
  const char* Typed;
  const char* Entry;  // the undo entry's name
  std::string After;  // the scene text after the edit
};

class InspectorEdit : public ToolWindows, public ::testing::WithParamInterface<TEditCase> {};

// Types the value, compares the whole scene with After, then undoes and redoes it. Exactly one
// entry may appear in the history, and its name must say what kind of edit it was.
TEST_P(InspectorEdit, IsOneUndoEntryThatGivesBackTheExactValues) {
  const TEditCase& Edit = GetParam();
  // Set before the inspector opens, since both the fields and the scene's text are written with
  // it. Start holds whole numbers only, so its text is the same under either separator.
  FormatSettings.DecimalSeparator = Edit.Separator;
  InspectVertexOne();
  Type(Inspector().*Edit.Field, QString::fromUtf8(Edit.Typed));
  EXPECT_EQ(Inspector().Message->text(), QString());
  EXPECT_EQ(Text(), Edit.After);
  EXPECT_EQ(Form().History().Count(), 1);
  EXPECT_EQ(Form().Spat1->text(), QStringLiteral("Späť: ") + QString::fromUtf8(Edit.Entry) + "\tCtrl+Z");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Start);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(), Edit.After);
}

// Either separator is accepted whichever one the user has set, but the scene is written with the
// set one: 2,5 typed under a point is stored as 2.5. A mass of 0 is named as fixing the vertex,
// not as a change of mass. A y of 500 is the last one allowed; the refusals below try 501.
INSTANTIATE_TEST_SUITE_P(
    Fields, InspectorEdit,
    ::testing::Values(
        TEditCase{"MassWithComma", ',', &TInspectorWindow::Mass, "7,25", "zmena hmotnosti",
                  "%100#100#0#0#0#1#1#40#%100#150#7,25#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"MassWithCommaUnderPoint", '.', &TInspectorWindow::Mass, "2,5", "zmena hmotnosti",
                  "%100#100#0#0#0#1#1#40#%100#150#2.5#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"PositionWithPointUnderComma", ',', &TInspectorWindow::PositionY, "150.25", "zmena polohy",
                  "%100#100#0#0#0#1#1#40#%100#150,25#2#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"MassZeroFixes", '.', &TInspectorWindow::Mass, "0", "upevnenie vrcholu",
                  "%100#100#0#0#0#1#1#40#%100#150#0#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"PositionX", '.', &TInspectorWindow::PositionX, "123.5", "zmena polohy",
                  "%100#100#0#0#0#1#1#40#%123.5#150#2#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"VelocityY", '.', &TInspectorWindow::VelocityY, "-2e-3", "zmena rýchlosti",
                  "%100#100#0#0#0#1#1#40#%100#150#2#0#-0.002#2#0#40#2#60#%160#150#3#0#0#1#1#60#"},
        TEditCase{"PositionYOnTheGround", '.', &TInspectorWindow::PositionY, "500", "zmena polohy",
                  "%100#100#0#0#0#1#1#40#%100#500#2#0#0#2#0#40#2#60#%160#150#3#0#0#1#1#60#"}),
    TCaseName());

// "-0" is 0: the vertex is fixed and every field shows 0, not "-0".
TEST_F(ToolWindows, AMinusZeroIsZero) {
  InspectVertexOne();
  // Takes a mass, a position and a velocity, so that the sign is checked for each kind of value.
  for (TValueField* TInspectorWindow::*Field :
       {&TInspectorWindow::Mass, &TInspectorWindow::PositionX, &TInspectorWindow::VelocityY}) {
    Type(Inspector().*Field, QStringLiteral("-0"));
    EXPECT_EQ((Inspector().*Field)->text(), QStringLiteral("0"));
  }
  // Minus zero compares equal to zero, so only the sign bit can tell them apart.
  EXPECT_FALSE(std::signbit(MassSpring->Particles()[1].Mass));
  EXPECT_FALSE(std::signbit(MassSpring->Particles()[1].Position.X));
  EXPECT_FALSE(std::signbit(MassSpring->Particles()[1].Velocity.Y));
}

// A mass of 0 is what makes a vertex fixed, so the button sets it and typing a positive mass
// undoes its effect. These are two edits, and it takes two undos to come back to Start.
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

// A spring is written in the text of both its vertices, each with the rest length. An edit in the
// row of one vertex must reach the other's entry too: both 60s become 62.5, as one undo entry.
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
  // The table creates the line editor only when editing begins, as a child of its viewport. The
  // wait looks for it again and again and keeps the pointer once it is there.
  ASSERT_TRUE(WaitFor([&] { return (Editor = Springs.viewport()->findChild<QLineEdit*>()) != nullptr; }));
  Editor->selectAll();
  QTest::keyClicks(Editor, QStringLiteral("62.5"));
  QTest::keyClick(Editor, Qt::Key_Return);
  WaitFor([&] { return Form().History().Count() > 0; });  // the table commits a moment later
  EXPECT_EQ(Text(), "%100#100#0#0#0#1#1#40#%100#150#2#0#0#2#0#40#2#62.5#%160#150#3#0#0#1#1#62.5#");
  EXPECT_EQ(Form().Spat1->text(), QStringLiteral("Späť: zmena dĺžky pružiny\tCtrl+Z"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Start);
}

// One value the inspector must refuse and the full message it must show for it.
struct TRefusalCase {
  const char* Name;
  TValueField* TInspectorWindow::*Field;
  const char* Typed;
  const char* Message;
};

class InspectorRefusal : public ToolWindows, public ::testing::WithParamInterface<TRefusalCase> {};

// A refusal must leave no trace: the scene's text stays as it was and the history stays empty, so
// there is nothing to undo.
TEST_P(InspectorRefusal, SaysWhyBesideTheFieldsAndChangesNothing) {
  InspectVertexOne();
  Type(Inspector().*GetParam().Field, QString::fromUtf8(GetParam().Typed));
  EXPECT_EQ(Inspector().Message->text(), QString::fromUtf8(GetParam().Message));
  EXPECT_EQ(Text(), Start);
  EXPECT_EQ(Form().History().Count(), 0);
}

// The cases cover text that is no number, a number too large to be held, and values outside the
// limits of mass, position and velocity. The velocity is tried in both directions, because a check
// of the upper limit alone would let -20000 through.
INSTANTIATE_TEST_SUITE_P(
    Fields, InspectorRefusal,
    ::testing::Values(
        TRefusalCase{"NotANumber", &TInspectorWindow::Mass, "abc", "„abc“ nie je číslo."},
        TRefusalCase{"TwoSeparators", &TInspectorWindow::Mass, "2,5.1", "„2,5.1“ nie je číslo."},
        TRefusalCase{"NegativeMass", &TInspectorWindow::Mass, "-1",
                     "Hmotnosť musí byť 0 (pevný vrchol) alebo od 0.001 do 1 000 000."},
        TRefusalCase{"TooLarge", &TInspectorWindow::VelocityX, "1e999", "Číslo „1e999“ je príliš veľké."},
        TRefusalCase{"OutsideTheArea", &TInspectorWindow::PositionY, "501", "Poloha musí ležať v ploche: y od 0 do 500."},
        TRefusalCase{"TooFast", &TInspectorWindow::VelocityY, "20000",
                     "Rýchlosť môže mať najviac 10 000 px/krok v každom smere."},
        TRefusalCase{"TooFastUpwards", &TInspectorWindow::VelocityY, "-20000",
                     "Rýchlosť môže mať najviac 10 000 px/krok v každom smere."}),
    TCaseName());

TEST_F(ToolWindows, ValuesShowRoundedAndExactWhileEditedAndAnUntouchedFieldEditsNothing) {
  // Values with more digits than the fields show at rest. If the shown text were stored when a
  // field is left, 9.94603031137872 would turn into 9.94603.
  Scene().LoadFromText("%100#100#0#0#0#1#1#40.123456789#%100#150#9.94603031137872#0#1.75575144348205E-7#1#0#"
                       "40.123456789#",
                       true);
  InspectVertexOne();
  // The field with the focus (the first, as the window opens) shows the
  // exact value; the others the rounded one.
  Inspector().VelocityX->setFocus();
  TValueField& Mass = *Inspector().Mass;
  TValueField& Speed = *Inspector().VelocityY;
  // Six significant digits are shown at rest, and the tooltip keeps the exact value within reach.
  EXPECT_EQ(Mass.text(), QStringLiteral("9.94603"));
  EXPECT_EQ(Mass.toolTip(), QStringLiteral("Presná hodnota: 9.94603031137872"));
  EXPECT_EQ(Speed.text(), QStringLiteral("1.75575E-7"));
  EXPECT_EQ(Inspector().Springs->item(0, TInspectorWindow::RestLengthColumn)->text(), QStringLiteral("40.1235"));
  EXPECT_TRUE(Inspector().Totals->text().contains(QStringLiteral("Celková hmotnosť: 9.94603\n")))
      << Inspector().Totals->text().toStdString();
  // Clicked into, the field shows the exact value; Return and leaving it
  // change nothing, and the rounded value comes back.
  Inspector().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Inspector(), 2000));
  QTest::mouseClick(&Mass, Qt::LeftButton);
  EXPECT_EQ(Mass.text(), QStringLiteral("9.94603031137872"));
  QTest::keyClick(&Mass, Qt::Key_Return);
  // Moving the focus does two things at once: the mass goes back to its rounded form and the
  // velocity turns to its exact one.
  Speed.setFocus();
  EXPECT_EQ(Mass.text(), QStringLiteral("9.94603"));
  EXPECT_EQ(Speed.text(), ExactValue(1.75575144348205E-7));
  QTest::keyClick(&Speed, Qt::Key_Return);
  // The same value typed in another form edits nothing either.
  Type(Inspector().PositionY, QStringLiteral("150.0"));
  // An edit counts only when the number differs, not the text: 150.0 is the 150 already there. An
  // entry here would be an undo step that changes nothing.
  EXPECT_EQ(Form().History().Count(), 0);
  EXPECT_EQ(Inspector().Message->text(), QString());
}

TEST_F(ToolWindows, AZeroRestLengthIsRefused) {
  InspectVertexOne();
  // Setting the item's text raises the table's change signal without opening an editor, so the
  // refusal is met directly.
  Inspector().Springs->item(0, TInspectorWindow::RestLengthColumn)->setText(QStringLiteral("0"));
  EXPECT_EQ(Inspector().Message->text(),
            QStringLiteral("Pokojová dĺžka musí byť väčšia ako 0 a najviac 1 000 000 px."));
  EXPECT_EQ(Text(), Start);
  EXPECT_EQ(Inspector().Springs->item(0, TInspectorWindow::RestLengthColumn)->text(), QStringLiteral("40"))
      << "the stored length is shown again";
}

// The fields of each line of a CSV text, the header left out.
std::vector<std::vector<std::string>> CsvRows(const std::string& Text, std::string& Header) {
  // Splits at every comma and knows no quoting, which is enough for columns of plain numbers. An
  // empty field between two commas is kept as an empty string, but one after the last comma of a
  // line is not.
  std::istringstream In(Text);
  std::getline(In, Header);
  std::vector<std::vector<std::string>> Rows;
  for (std::string Line; std::getline(In, Line);) {
    std::vector<std::string> Fields;
    std::istringstream Cells(Line);
    for (std::string Cell; std::getline(Cells, Cell, ',');) Fields.push_back(Cell);
    Rows.push_back(Fields);
  }
  return Rows;
}

// Runs the same scene twice, by F6 in the window and by the trace command on a file, and compares
// the two tables row by row.
TEST_F(ToolWindows, ThePlotsCsvHoldsWhatTraceWritesForTheSameSceneAndSteps) {
  const QString SceneFile = TempPath(QStringLiteral("scene.txt"));
  // The file holds the same text that SetUp loaded into the window, so both runs begin from the
  // same state.
  WriteBytes(SceneFile, QByteArray::fromStdString(Start + "\r\n"));
  InspectVertexOne();
  Key(Qt::Key_F8);
  ASSERT_TRUE(Form().Plot->isVisible());
  const int Steps = 7;
  for (int I = 0; I < Steps; ++I) Key(Qt::Key_F6);  // single steps record as ticks do
  // Paused, nothing is recorded.
  QTest::mouseClick(Form().Plot->Pause, Qt::LeftButton);
  Key(Qt::Key_F6);
  // The eighth step was taken while the plot was paused, so there are still 7 rows.
  ASSERT_EQ(Form().Plot->Rows().size(), std::size_t(Steps));

  const QString CsvFile = TempPath(QStringLiteral("graf.csv"));
  Dialogs.ExpectFile(CsvFile);
  QTest::mouseClick(Form().Plot->Save, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(CsvFile); }));
  std::string Header;
  const auto Plotted = CsvRows(ReadBytes(CsvFile).toStdString(), Header);
  EXPECT_EQ(Header, "time,vertex,x,y,speed,spring_length,kinetic_energy");

  std::ostringstream Out, Err;
  // The tool runs inside the test and writes into the two streams; its error text is shown if it
  // does not return 0.
  ASSERT_EQ(RunSimTool({"trace", SceneFile.toStdString(), "--steps", std::to_string(Steps), "--vertex", "1"}, Out, Err), 0)
      << Err.str();
  std::string TraceHeader;
  const auto Traced = CsvRows(Out.str(), TraceHeader);
  ASSERT_EQ(TraceHeader, "step,time,vertex,mass,x,y,vx,vy");
  ASSERT_EQ(Plotted.size(), std::size_t(Steps));
  ASSERT_EQ(Traced.size(), std::size_t(Steps + 1)) << "step 0 and every step";
  for (int Step = 1; Step <= Steps; ++Step) {
    SCOPED_TRACE(Step);
    // The trace begins with step 0 and the plot with step 1, so step 1 is row 0 here and row 1
    // there.
    const std::vector<std::string>& Plot = Plotted[std::size_t(Step - 1)];
    const std::vector<std::string>& Trace = Traced[std::size_t(Step)];
    ASSERT_EQ(Plot.size(), 7u);
    // The trace has the step in front and the mass before x, so the plot's columns 0 to 3 are its
    // columns 1, 2, 4 and 5. They are compared as text, so both must also write their numbers in
    // the same form.
    EXPECT_EQ(Plot[0], Trace[1]) << "time";
    EXPECT_EQ(Plot[1], Trace[2]) << "vertex";
    EXPECT_EQ(Plot[2], Trace[4]) << "x";
    EXPECT_EQ(Plot[3], Trace[5]) << "y";
  }
}

// The plot's CSV in its two types: a point and commas, or for a spreadsheet
// set up for Slovak a decimal comma and semicolons; the second is offered
// first to a user who writes a decimal comma, and the type chosen is offered
// the next time. Both hold the same numbers under the same header.
TEST_F(ToolWindows, ThePlotsCsvInEitherTypeReadsBackToTheSameNumbers) {
  const QString Point = QStringLiteral("CSV (desatinná bodka, čiarky) (*.csv)");
  const QString Comma = QStringLiteral(
      "CSV pre tabuľkový procesor so slovenským nastavením (desatinná čiarka, bodkočiarky) (*.csv)");
  InspectVertexOne();
  Key(Qt::Key_F8);
  ASSERT_TRUE(Form().Plot->isVisible());
  for (int I = 0; I < 5; ++I) Key(Qt::Key_F6);
  // Paused before the first save, so all three files are written from the same five rows.
  QTest::mouseClick(Form().Plot->Pause, Qt::LeftButton);

  // The order of the saves matters, because each choice is remembered for the next. A user with a
  // comma is first offered the comma type; it is offered again to a user with a point, who picks
  // the other; that one is then offered even to a user with a comma.
  struct {
    char UsersSeparator;
    const char* Name;
    QString Chosen;        // the type the user picks; empty: the one offered
    QString Offered;       // the type selected as the chooser comes up
  } Saves[] = {
      {',', "comma.csv", QString(), Comma},
      {'.', "point.csv", Point, Comma},  // the last choice is offered again
      {',', "again.csv", QString(), Point},
  };
  std::map<std::string, std::string> Written;
  for (const auto& Save : Saves) {
    SCOPED_TRACE(Save.Name);
    FormatSettings.DecimalSeparator = Save.UsersSeparator;
    const QString CsvFile = TempPath(QString::fromLatin1(Save.Name));
    Dialogs.ExpectFile(TFileAnswer{false, CsvFile, Save.Chosen});
    QTest::mouseClick(Form().Plot->Save, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(CsvFile); }));
    ASSERT_FALSE(Dialogs.Seen().empty());
    EXPECT_EQ(Dialogs.Seen().back().NameFilters, QStringList({Point, Comma}));
    EXPECT_EQ(Dialogs.Seen().back().SelectedFilter, Save.Offered);
    Written[Save.Name] = ReadBytes(CsvFile).toStdString();
  }
  FormatSettings.DecimalSeparator = '.';
  // The two were saved under different user separators, so equal bytes show that the chosen type
  // alone decides how the numbers are written.
  EXPECT_EQ(Written["again.csv"], Written["point.csv"]);
  std::string PointHeader, CommaHeader;
  const auto PointRows = CsvRows(Written["point.csv"], PointHeader);
  std::string Semicolons = Written["comma.csv"];
  ASSERT_EQ(Semicolons.find('.'), std::string::npos) << "no decimal point";
  // Read as the spreadsheet does: fields between semicolons, a comma the
  // decimal separator.
  std::replace(Semicolons.begin(), Semicolons.end(), ',', '.');
  // This replacement must come second. Done first, it would turn the semicolons into commas, and
  // the other would then make points of them along with the decimal commas.
  std::replace(Semicolons.begin(), Semicolons.end(), ';', ',');
  const auto CommaRows = CsvRows(Semicolons, CommaHeader);
  EXPECT_EQ(PointHeader, "time,vertex,x,y,speed,spring_length,kinetic_energy");
  EXPECT_EQ(CommaHeader, PointHeader);
  ASSERT_EQ(PointRows.size(), 5u);
  // Compared as text, field by field, so not even a digit may differ between the two types.
  EXPECT_EQ(CommaRows, PointRows);
  for (const auto& Row : PointRows)
    for (std::size_t Column : {0u, 2u, 3u}) {
      double Value = 0;
      const std::string& Field = Row.at(Column);
      // The reading is the same in every locale and takes a point as the decimal separator. It
      // must end at the end of the field: with 0,005 it would stop at the comma, after the first
      // character.
      EXPECT_EQ(std::from_chars(Field.data(), Field.data() + Field.size(), Value).ptr, Field.data() + Field.size())
          << "a number: " << Field;
    }
}

}  // namespace

// With vertex 0 marked and the inspector's mass field in focus, sends the keys that could also
// select, delete, cut or paste vertices, and checks that the scene did not react.
TEST_F(ToolWindows, TheKeysOfTheMarkedVerticesLeaveATextFieldOfTheInspectorAlone) {
  InspectVertexOne();
  Inspector().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Inspector(), 2000));
  QLineEdit& Field = *Inspector().Mass;
  Field.setFocus();
  // The marked vertex is not the inspected one, so a key that reached the scene would show in its
  // text or in the marks.
  Scene().SetMarked({0});
  // Sent to the window, not to the field, so that a shortcut could take the key before the field
  // does.
  QTest::keyClick(Inspector().windowHandle(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Field.selectedText(), QStringLiteral("2")) << "the field took Ctrl+A";
  for (const auto& [Key, Modifiers] : {std::pair<Qt::Key, Qt::KeyboardModifiers>{Qt::Key_Delete, Qt::NoModifier},
                                       {Qt::Key_X, Qt::ControlModifier},
                                       {Qt::Key_V, Qt::ControlModifier}})
    QTest::keyClick(Inspector().windowHandle(), Key, Modifiers);
  // Had Ctrl+A reached the scene, more than vertex 0 would be marked. The field's own text has
  // changed by now, but without Return none of it is handed in, so the scene and the history stay
  // as they were.
  EXPECT_EQ(Scene().Marked(), std::vector<int>{0}) << "Ctrl+A selected the field's text only";
  EXPECT_EQ(Text(), Start);
  EXPECT_EQ(Form().History().Count(), 0);
}
