// Scene texts that no save writes: spring targets outside the text, control
// characters and broken UTF-8 in fields. Both loads refuse or accept alike,
// and every message is whole.
#include "SceneFixture.h"
#include "platform/core/Exceptions.h"

namespace {

struct TTargetCase {
  const char* Text;
  bool Accepted;
};

class TargetsOfTheText : public SceneTest, public testing::WithParamInterface<TTargetCase> {};

}  // namespace

TEST_P(TargetsOfTheText, ReplacingAndAppendingAcceptTheSameTargets) {
  // Two vertices in the scene: an appending load whose targets were shifted
  // before the check would take -1 and -2 as the scene's own vertices.
  const TTargetCase& Case = GetParam();
  for (const bool Replace : {true, false}) {
    SCOPED_TRACE(Replace ? "replacing" : "appending");
    Scene.Clear();
    Add(10, 10, 1);
    Add(20, 20, 1);
    Join(0, 1, 30);
    const std::string Before = Scene.SaveToText();
    if (Case.Accepted) {
      EXPECT_NO_THROW(Scene.LoadFromText(Case.Text, Replace));
      const int Offset = Replace ? 0 : 2;
      for (std::size_t I = Replace ? 0 : 2; I < Scene.Particles().size(); ++I)
        for (const TSpring& Spring : Scene.Particles()[I].Springs) {
          EXPECT_GE(Spring.Target, Offset) << "a loaded vertex is joined to an old one";
          EXPECT_LT(Spring.Target, int(Scene.Particles().size()));
        }
    } else {
      try {
        Scene.LoadFromText(Case.Text, Replace);
        ADD_FAILURE() << "accepted";
      } catch (const EConvertError& Error) {
        EXPECT_NE(Error.Message().find("neoznačuje žiadny vrchol"), std::string::npos) << Error.Message();
      }
      EXPECT_EQ(Scene.SaveToText(), Before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetsOfTheText,
    testing::Values(TTargetCase{"%1#2#1#0#0#1#-1#50#", false},           // before the first vertex
                    TTargetCase{"%1#2#1#0#0#1#-2#50#", false},           // an old vertex when appending
                    TTargetCase{"%1#2#1#0#0#1#1#50#", false},            // one past the last
                    TTargetCase{"%1#2#1#0#0#1#-2147483648#50#", false},  // the smallest integer
                    TTargetCase{"%1#2#1#0#0#1#2147483647#50#", false},   // the largest integer
                    TTargetCase{"%1#2#1#0#0#1#0#50#", true},             // onto itself
                    TTargetCase{"%1#2#1#0#0#1#1#50#%3#4#1#0#0#1#0#50#", true},  // a pair
                    TTargetCase{"%1#2#1#0#0#-7#", true}));  // a negative count: no entries

TEST_F(SceneTest, RefusedTargetSaysWhereAndHowManyVerticesTheTextHas) {
  try {
    Scene.LoadFromText("%1#2#1#0#0#0#%1#2#1#0#0#2#0#5#3#5#", false);
    ADD_FAILURE() << "accepted";
  } catch (const EConvertError& Error) {
    EXPECT_EQ(Error.Message(),
              "Záznam vrcholu 1, pole cieľ pružiny 1: „3“ neoznačuje žiadny vrchol v texte (má 2 vrcholy).");
  }
}

TEST_F(SceneTest, TheFirstCharacterOfARecordIsNotExamined) {
  Scene.LoadFromText(
      "x1#2#1#0#0#0#\x01"
      "3#4#0#0#0#0#",
      true);
  ASSERT_EQ(Scene.Particles().size(), 2u);
  EXPECT_EQ(Scene.SaveToText(), "%1#2#1#0#0#0#%3#4#0#0#0#0#");
}

TEST_F(SceneTest, AFieldWithControlCharactersOrBrokenUtf8GivesAWholeReadableMessage) {
  // The message goes through C strings on its way to the screen: a raw NUL
  // would end it there.
  const struct {
    std::string Text;
    std::string Message;
  } Cases[] = {
      {"%1#1" + std::string(1, '\0') + "5#0#0#0#0#",
       "Záznam vrcholu 0, pole Y (znak 4): „1\\x005“ nie je platné reálne číslo."},
      {"%1#2#1#0#\x1B[31m#0#", "pole rýchlosť Y (znak 10): „\\x1B[31m“ nie je platné reálne číslo."},
      {"%1#2#\xFF\xFE#0#0#0#", "pole hmotnosť (znak 6): „\\xFF\\xFE“ nie je platné reálne číslo."},
      {"%1#2#1#0#0#\xC5\xBE\xC5#", "pole počet pružín (znak 12): „ž\\xC5“ nie je platné celé číslo."},
      // A record opened by a letter of several bytes (a pasted text): the
      // letter is quoted whole, not its last bytes.
      {"\xEF\xBF\xBD" "1#2#1#0#0#0#", "Záznam vrcholu 0, pole X (znak 1): „\xEF\xBF\xBD" "1“ nie je platné"},
      {"%1#2#1#0#0#0#\xC5\xBE" "5#0#0#0#0#0#",
       "Záznam vrcholu 1, pole X (znak 14): „\xC5\xBE" "5“ nie je platné reálne číslo."},
      // A letter cut short is shown as the bytes there are.
      {"\xE2\x82#2#1#0#0#0#", "pole X (znak 2): „\\x82“ nie je platné"},
  };
  for (const auto& Case : Cases) {
    try {
      Scene.LoadFromText(Case.Text, true);
      ADD_FAILURE() << "accepted " << Case.Message;
    } catch (const EConvertError& Error) {
      const std::string Message = Error.what();  // as a C string, the way it is shown
      EXPECT_NE(Message.find(Case.Message), std::string::npos) << Message;
      EXPECT_EQ(Message.size(), Error.Message().size());
    }
  }
  EXPECT_TRUE(Scene.Particles().empty());
}
