// The plot ("Graf", F8): round ticks, axes only for what is shown, titles
// that fit, numbers in the user's separator, a fresh start after a load that
// replaces the scene or a clearing, and the bound on the rows it keeps.
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "WindowTestSupport.h"
#include "platform/core/NumberText.h"
#include "window/plot/AxisTicks.h"
#include "window/plot/PlotWindow.h"

namespace {

TEST(AxisTicks, StepsAreOneTwoOrFiveTimesAPowerOfTenWithTheDecimalsTheyNeed) {
  const struct {
    double Span;
    int Intervals;
    double Step;
    int Decimals;
  } Cases[] = {
      {37.1, 5, 10, 0},    {2.5, 5, 0.5, 1},       {1, 10, 0.1, 1},           {5, 5, 1, 0},
      {100, 5, 20, 0},     {0.0012, 4, 0.0005, 4}, {246.6 - 209.5, 6, 10, 0}, {9.9, 2, 5, 0},
      {1e6, 4, 500000, 0}, {3.8 - 1.3, 5, 0.5, 1},
  };
  for (const auto& C : Cases) {
    const TAxisTicks Ticks = NiceTicks(C.Span, C.Intervals);
    EXPECT_DOUBLE_EQ(Ticks.Step, C.Step) << C.Span << " / " << C.Intervals;
    EXPECT_EQ(Ticks.Decimals, C.Decimals) << C.Span << " / " << C.Intervals;
    EXPECT_LE(C.Span / Ticks.Step, C.Intervals * (1 + 1e-9)) << "no more intervals than asked";
  }
}

// Vertex 0 fixed; vertex 1 falling on a spring from it.
const std::string Hanging = "%100#100#0#0#0#1#1#40#%100#150#2#0#0#1#0#40#";

class Plot : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    Scene().LoadFromText(Hanging, true);
    Scene().Draw();
    ChooseMode(Form().RadioButton4);
    Click(100, 150);  // inspect vertex 1
    Key(Qt::Key_F8);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  }
  void TearDown() override {
    FormatSettings.DecimalSeparator = '.';
    TWindowTest::TearDown();
  }
  TPlotWindow& Window() { return *Form().Plot; }
  void Steps(int Count) {
    for (int I = 0; I < Count; ++I) Key(Qt::Key_F6);
  }
  static bool IsRound(double Step) {
    const double Mantissa = Step / std::pow(10.0, std::floor(std::log10(Step)));
    return std::fabs(Mantissa - 1) < 1e-9 || std::fabs(Mantissa - 2) < 1e-9 || std::fabs(Mantissa - 5) < 1e-9;
  }
};

TEST_F(Plot, AxesTickAtRoundValuesAndShowOnlyWhatIsTicked) {
  Steps(30);
  for (QValueAxis* Axis : {Window().TimeAxis(), Window().LengthAxis(), Window().EnergyAxis()}) {
    EXPECT_EQ(Axis->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(Axis->tickAnchor(), 0);
    EXPECT_TRUE(IsRound(Axis->tickInterval())) << Axis->tickInterval();
  }
  EXPECT_TRUE(Window().LengthAxis()->isVisible());
  EXPECT_FALSE(Window().EnergyAxis()->isVisible()) << "no energy ticked";
  Window().Shows[TPlotWindow::qKineticEnergy]->setChecked(true);
  EXPECT_TRUE(Window().EnergyAxis()->isVisible());
  Window().Shows[TPlotWindow::qY]->setChecked(false);
  EXPECT_FALSE(Window().LengthAxis()->isVisible()) << "only the energy ticked";
}

TEST_F(Plot, AxisTitlesFitTheirAxisWithEveryQuantityTicked) {
  for (QCheckBox* Box : Window().Shows) Box->setChecked(true);
  Steps(3);
  const double Height = Window().View->chart()->plotArea().height();
  for (QValueAxis* Axis : {Window().LengthAxis(), Window().EnergyAxis()}) {
    EXPECT_FALSE(Axis->titleText().isEmpty());
    EXPECT_LE(QFontMetrics(Axis->titleFont()).horizontalAdvance(Axis->titleText()), Height)
        << Axis->titleText().toStdString();
  }
}

TEST_F(Plot, AxisNumbersUseTheUsersDecimalSeparator) {
  for (const char Separator : {',', '.'}) {
    FormatSettings.DecimalSeparator = Separator;
    Steps(2);
    Window().Shows[TPlotWindow::qX]->toggle();  // drawn again at once
    EXPECT_TRUE(Window().View->chart()->localizeNumbers());
    EXPECT_EQ(Window().View->chart()->locale().decimalPoint(), QString(QLatin1Char(Separator)));
  }
}

TEST_F(Plot, AReplacingLoadOrAClearingStartsAfreshAndSaysSo) {
  const QString File = TempPath(QStringLiteral("other.txt"));
  WriteBytes(File, QByteArray::fromStdString(Hanging + "\r\n"));
  // With nothing recorded there is nothing to say.
  Dialogs.ExpectFile(File);
  Key(Qt::Key_F3);
  EXPECT_FALSE(Window().Notice->isVisible());
  Click(100, 150);
  Steps(5);
  Dialogs.ExpectFile(File);
  Key(Qt::Key_F4);  // added to the scene: the plot goes on
  EXPECT_EQ(Window().Rows().size(), 5u);
  EXPECT_FALSE(Window().Notice->isVisible());

  Dialogs.ExpectFile(File);
  Key(Qt::Key_F3);
  EXPECT_TRUE(Window().Rows().empty());
  EXPECT_TRUE(Window().Notice->isVisible());
  EXPECT_EQ(Window().Notice->text(), QStringLiteral("Graf začal odznova: načítala sa iná scéna."));
  Click(100, 150);
  Steps(2);
  ASSERT_EQ(Window().Rows().size(), 2u);
  EXPECT_EQ(Window().Rows().front().Step, 1) << "the time starts at 0 again";

  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F10);
  EXPECT_TRUE(Window().Rows().empty());
  EXPECT_EQ(Window().Notice->text(), QStringLiteral("Graf začal odznova: plocha sa vyčistila."));
}

TEST_F(Plot, KeepsAtMostItsBoundOfRowsAndSaysWhenItDropsTheOldest) {
  const std::size_t Recorded = TPlotWindow::MaxRows + TPlotWindow::MaxRows / 5 + 3;
  for (std::size_t I = 0; I < Recorded; ++I) Form().Document().Step(false, 0.005);
  EXPECT_LE(Window().Rows().size(), TPlotWindow::MaxRows);
  EXPECT_GE(Window().Rows().size(), TPlotWindow::MaxRows - TPlotWindow::MaxRows / 10);
  EXPECT_LE(Window().Rows().capacity(), TPlotWindow::MaxRows) << "the memory held stays within the bound";
  EXPECT_EQ(Window().Rows().back().Step, (long long)Recorded) << "the newest rows are the ones kept";
  EXPECT_TRUE(Window().Notice->text().contains(QStringLiteral("posledných 120 000 krokov")))
      << Window().Notice->text().toStdString();

  // The CSV holds the rows kept, and the export says from when.
  const QString CsvFile = TempPath(QStringLiteral("graf.csv"));
  Dialogs.ExpectFile(CsvFile);
  QTest::mouseClick(Window().Save, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(CsvFile); }));
  EXPECT_EQ(ReadBytes(CsvFile).count('\n'), qsizetype(Window().Rows().size() + 1));
  const QString From = QString::fromStdString(ShortestText(Window().Rows().front().Time));
  EXPECT_EQ(Window().Notice->text(),
            QStringLiteral("CSV má len posledných %1 krokov, od času %2 s; staršie graf už nemá.")
                .arg(QString::fromStdString(CountText((long long)Window().Rows().size())), From));
}

}  // namespace
