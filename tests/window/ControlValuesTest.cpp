// The values beside the sliders, and joins made at the present distance of
// their ends when "Dĺžka spojenia podľa vzdialenosti" is on.
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "WindowTestSupport.h"
#include "platform/core/NumberText.h"

namespace {

class ControlValues : public TWindowTest {
 protected:
  void TearDown() override {
    FormatSettings.DecimalSeparator = '.';
    TWindowTest::TearDown();
  }
  // Joins the vertices under the two points in the joining mode.
  void Join(int X1, int Y1, int X2, int Y2) {
    Click(X1, Y1);
    Click(X2, Y2);
  }
  std::vector<double> RestLengths(int Index) {
    std::vector<double> Lengths;
    for (const TSpring& Spring : Scene().Particles()[std::size_t(Index)].Springs) Lengths.push_back(Spring.RestLength);
    return Lengths;
  }
};

struct TMassValueCase {
  const char* Name;
  char Separator;
  int Position;
  const char* Shown;
};

class MassValue : public ControlValues, public ::testing::WithParamInterface<TMassValueCase> {};

TEST_P(MassValue, ShowsTheMassAPressWouldGiveInTheUsersNumberForm) {
  FormatSettings.DecimalSeparator = GetParam().Separator;
  Form().CheckBox2->setChecked(false);
  Form().TrackBar1->setValue(GetParam().Position == 1 ? 2 : 1);  // a change, whatever the start
  Form().TrackBar1->setValue(GetParam().Position);
  EXPECT_EQ(Form().MassValue->text().toStdString(), GetParam().Shown);
  EXPECT_TRUE(Form().MassValue->isEnabled());
  // The mass a press gives is the one shown.
  Click(300, 300);
  EXPECT_EQ(FloatToStr(Scene().Particles().back().Mass), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Positions, MassValue,
                         ::testing::Values(TMassValueCase{"LowestWithPoint", '.', 1, "1"},
                                           TMassValueCase{"HalfWithPoint", '.', 10, "5.5"},
                                           TMassValueCase{"HalfWithComma", ',', 10, "5,5"},
                                           TMassValueCase{"HighestWithComma", ',', 19, "10"}),
                         TCaseName());

TEST_F(ControlValues, TheMassValueIsGreyWhileTheMassIsRandom) {
  Form().CheckBox2->setChecked(true);
  EXPECT_FALSE(Form().MassValue->isEnabled());
  QTest::mouseClick(Form().CheckBox2, Qt::LeftButton, Qt::NoModifier, QPoint(6, Form().CheckBox2->height() / 2));
  EXPECT_TRUE(Form().MassValue->isEnabled());
}

TEST_F(ControlValues, TheLengthValueFollowsTheSliderWhileItMoves) {
  EXPECT_EQ(Form().LengthValue->text(), QStringLiteral("50 px"));
  Form().TrackBar2->setFocus();
  Key(Qt::Key_Right);
  EXPECT_EQ(Form().LengthValue->text(), QStringLiteral("51 px"));
  Key(Qt::Key_End);
  EXPECT_EQ(Form().LengthValue->text(), QStringLiteral("100 px"));
}

TEST_F(ControlValues, AJoinTakesThePresentDistanceOnlyWhileAskedTo) {
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 2);
  Scene().AddParticle(MakeVector(131, 141), MakeVector(0, 0), 2);
  Form().TrackBar2->setValue(37);
  EXPECT_FALSE(Form().DistanceRestLength->isChecked()) << "off at start";
  ChooseMode(Form().RadioButton2);

  ClickMenuItem(Qt::Key_U, Form().DistanceRestLength);
  ASSERT_TRUE(Form().DistanceRestLength->isChecked());
  Join(100, 100, 131, 141);
  const double Present = double(Distance(100, 100, 131, 141));  // sqrt(2642)
  EXPECT_EQ(RestLengths(0), std::vector<double>{Present});
  EXPECT_EQ(RestLengths(1), std::vector<double>{Present});
  // One vertex twice: a spring of length 0 cannot be simulated, so the
  // slider's length is taken.
  Join(100, 100, 100, 100);
  EXPECT_EQ(RestLengths(0), (std::vector<double>{Present, 37, 37}));

  ClickMenuItem(Qt::Key_U, Form().DistanceRestLength);
  ASSERT_FALSE(Form().DistanceRestLength->isChecked());
  Join(131, 141, 100, 100);
  EXPECT_EQ(RestLengths(1), (std::vector<double>{Present, 37}));
  // The join is one undo entry, and undo takes it back.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(RestLengths(1), std::vector<double>{Present});
}

}  // namespace
