// The physics settings in the scene text: the record a textbook-model scene
// opens with, read back, refused where it is broken, and refused by the
// reading of vertex records alone at the first record.
#include <string>

#include "SceneFixture.h"
#include "platform/core/Exceptions.h"
#include "MoonPhysics.h"
#include "scene/Physics.h"

namespace {

// Each record holds X, Y, mass, velocity X, velocity Y and a spring count, then a target and a
// rest length for each spring. The second one reads as a vertex at 200, 151 of mass 4, moving at
// 0, -1, with one spring to vertex 0 of length 50.
const char* const Pair = "%200#100#0#0#0#1#1#50#%200#151#4#0#-1#1#0#50#";


// The message of the EConvertError that reading Text throws, or "" if it reads.
std::string ReadError(const std::string& Text) {
  // Only EConvertError becomes a message. An exception of another type leaves the function and
  // fails the calling test.
  try {
    TMassSpring::ReadScene(Text, {});
  } catch (const EConvertError& Error) {
    return Error.Message();
  }
  return "";
}

}  // namespace

class PhysicsRecords : public SceneTest {
 protected:
  // Must give the same scene as Pair. The one Join appears in both records, as an entry in each
  // vertex that targets the other.
  void BuildPair() {
    Add(200, 100, 0);
    Add(200, 151, 4, 0, -1);
    Join(0, 1, 50);
  }
};

TEST_F(PhysicsRecords, AnOriginalModelSceneIsWrittenWithoutARecord) {
  BuildPair();
  // Default-constructed settings stand for the original model, and a scene has them until
  // SetPhysics is called.
  EXPECT_EQ(Scene.Physics(), TPhysicsSettings{});
  EXPECT_EQ(Scene.SaveToText(), Pair);
}

TEST_F(PhysicsRecords, ATextbookSceneOpensWithItsSettingsAndReadsBackUnderEitherSeparator) {
  BuildPair();
  Scene.SetPhysics(MoonPhysics());
  EXPECT_EQ(Scene.SaveToText(), MoonRecord + Pair);
  // TextOf is handed its settings, so this checks the Newton record while the scene keeps the Moon
  // ones.
  EXPECT_EQ(TMassSpring::TextOf(Scene.Particles(), NewtonPhysics()),
            std::string("%fyzika#newton#k#50#g#9.81#b#0#e#0.8#S#100#") + Pair);
  for (const char Separator : {'.', ','}) {
    FormatSettings.DecimalSeparator = Separator;
    const std::string Written = Scene.SaveToText();
    TRecordingImage Surface(DesignImageWidth, DesignImageHeight);
    // A new scene for each separator starts with the original model, so the Moon settings found
    // below can only come from the text.
    TMassSpring Copy(&Surface);
    Copy.LoadFromText(Written, true);
    EXPECT_EQ(Copy.Physics(), MoonPhysics());
    EXPECT_EQ(Copy.SaveToText(), Written);
    EXPECT_EQ(Copy.Particles().size(), 2u);
  }
  // The record's numbers read under either separator, whichever wrote them.
  FormatSettings.DecimalSeparator = '.';
  // One record mixes a comma and a point and names g before k, so neither the separator nor the
  // order of quantities is fixed for reading.
  const TMassSpring::TSceneText Read = TMassSpring::ReadScene("%fyzika#newton#g#1,62#k#12.5#", {});
  EXPECT_TRUE(Read.HasPhysics);
  EXPECT_EQ(Read.Physics.Gravity, 1.62);
  EXPECT_EQ(Read.Physics.SpringConstant, 12.5);
  EXPECT_EQ(Read.Physics.Scale, 100) << "a number left out keeps its default";
  EXPECT_TRUE(Read.Vertices.empty());
}

// The scene file limit keeps room for the record at its longest: every
// number in range at its longest text.
TEST_F(PhysicsRecords, TheLongestRecordIsWithinTheRoomTheFileLimitKeepsForIt) {
  TPhysicsSettings Longest = NewtonPhysics();
  // Seventeen significant digits and a three-digit negative exponent make the text long. Only a
  // quantity whose range starts at 0 can be that small; the scale starts at 1, so it gets the
  // digits without the exponent.
  for (const TPhysicsQuantityInfo& Info : PhysicsQuantities)
    Longest.*Info.Field = Info.Minimum == 0 ? 1.2345678901234567e-300 : 1.2345678901234567;
  CheckPhysicsSettings(Longest);
  for (const char Separator : {'.', ','}) {
    FormatSettings.DecimalSeparator = Separator;
    const std::string Record = PhysicsRecord(Longest);
    EXPECT_LE(Record.size(), std::size_t(LongestPhysicsRecord)) << Record;
  }
}

TEST_F(PhysicsRecords, TheReadingOfVertexRecordsAloneRefusesTheRecordAtTheFirstRecord) {
  BuildPair();
  Scene.SetPhysics(NewtonPhysics());
  const std::string Written = Scene.SaveToText();
  try {
    TMassSpring::ReadText(Written, 0);
    // Without this, a reading that throws nothing would pass the test unnoticed.
    FAIL() << "read as vertices";
  } catch (const EConvertError& Error) {
    // rfind with position 0 matches only at the start of the message. The percent sign is
    // character 1, so the X field starts at character 2, where the word fyzika stands.
    EXPECT_EQ(Error.Message().rfind("Záznam vrcholu 0, pole X (znak 2): ", 0), 0u) << Error.Message();
    EXPECT_NE(Error.Message().find("fyzika"), std::string::npos) << Error.Message();
  }
}

TEST_F(PhysicsRecords, ReplacingTakesTheTextsSettingsAddingKeepsTheScenes) {
  BuildPair();
  Scene.SetPhysics(MoonPhysics());
  const std::string Textbook = Scene.SaveToText();

  TRecordingImage Surface(DesignImageWidth, DesignImageHeight);
  TMassSpring Other(&Surface);
  Other.LoadFromText(Pair, true);
  Other.LoadFromText(Textbook, false);
  EXPECT_EQ(Other.Physics(), TPhysicsSettings{}) << "adding keeps the scene's settings";
  EXPECT_EQ(Other.Particles().size(), 4u);
  // Targets in added text are shifted by the vertices already there: the last record's target 0
  // becomes 0 + 2 = 2.
  EXPECT_EQ(Other.Particles()[3].Springs[0].Target, 2);
  EXPECT_NE(TMassSpring::ReadScene(Textbook, Other.End()).Physics, Other.Physics())
      << "what the added text held is there to compare";

  Other.LoadFromText(Textbook, true);
  EXPECT_EQ(Other.Physics(), MoonPhysics());
  Other.LoadFromText(Pair, true);
  EXPECT_EQ(Other.Physics(), TPhysicsSettings{}) << "a text without a record is of the original model";
  EXPECT_FALSE(TMassSpring::ReadScene(Pair, {}).HasPhysics);
}

TEST_F(PhysicsRecords, ABrokenRecordFailsWithItsFieldAndLeavesTheSceneAsItWas) {
  BuildPair();
  const std::string Before = Scene.SaveToText();
  struct TCase {
    const char* Text;
    const char* Message;
  };
  // Positions count from 1: "%fyzika#" takes 8 characters, so the model is at 9, the first
  // quantity's name at 16 and its value at 18. The settings record is not counted as a vertex, so
  // the record after it is still vertex 0.
  const TCase Cases[] = {
      {"%fyzika#einstein#", "Záznam nastavení fyziky, pole model (znak 9): „einstein“ nie je model"},
      {"%fyzika#newton#m#2#", "Záznam nastavení fyziky, pole názov veličiny (znak 16): „m“ nie je veličina"},
      // Bytes that are no letter are shown escaped: the message stays UTF-8.
      {"%fyzika#3\xE3\x80#", "pole model (znak 9): „3\\xE3\\x80“ nie je model"},
      {"%fyzika#newton#\xFF#1#", "pole názov veličiny (znak 16): „\\xFF“ nie je veličina"},
      {"%fyzika#newton#g#1#g#2#", "pole názov veličiny (znak 20): veličina „g“ je v zázname druhý raz."},
      {"%fyzika#newton#g#150#",
       "Záznam nastavení fyziky, pole g (znak 18): g (gravitačné zrýchlenie) musí byť od 0 do 100 m/s², nie 150."},
      {"%fyzika#newton#e#-0.5#", "pole e (znak 18): e (koeficient odrazu) musí byť od 0 do 1, nie -0.5."},
      {"%fyzika#newton#S#0#", "pole S (znak 18): S (mierka) musí byť od 1 do 100000 px/m, nie 0."},
      {"%fyzika#newton#k#tuho#", "Záznam nastavení fyziky, pole k (znak 18): "},
      {"%fyzika#newton#k#", "Záznam nastavení fyziky, pole k (znak 18): text sa skončil"},
      {"%fyzika#newton#k#5#%1#2#3#", "Záznam vrcholu 0, pole rýchlosť X (znak 27): text sa skončil"},
      // A record anywhere but first is read as a vertex record, and fails.
      {"%1#2#3#4#5#0#%fyzika#newton#", "Záznam vrcholu 1, pole X (znak 15): "},
  };
  for (const TCase& Case : Cases) {
    const std::string Message = ReadError(Case.Text);
    // A text that reads without error gives "", which contains none of the expected messages, so
    // it fails here too.
    EXPECT_NE(Message.find(Case.Message), std::string::npos) << Case.Text << "\n" << Message;
    // Loading with true would replace the scene, so the checks that follow show that the text is
    // refused before anything is replaced.
    EXPECT_THROW(Scene.LoadFromText(Case.Text, true), EConvertError) << Case.Text;
    EXPECT_EQ(Scene.SaveToText(), Before);
    EXPECT_EQ(Scene.Physics(), TPhysicsSettings{});
  }
}

TEST_F(PhysicsRecords, SettingsOutOfRangeAreRefusedWithTheirRange) {
  struct TCase {
    TPhysicsQuantity Quantity;
    double Value;
    const char* Message;  // "" when the value is allowed
  };
  // Both ends of a range are allowed, as 0 and 100000 show for k. NAN compares false with every
  // bound, so a check that looks only for values below or above the range would let it through.
  const TCase Cases[] = {
      {TPhysicsQuantity::SpringConstant, 0, ""},
      {TPhysicsQuantity::SpringConstant, 100000, ""},
      {TPhysicsQuantity::SpringConstant, 100001, "k (tuhosť pružín) musí byť od 0 do 100000 N/m, nie 100001."},
      {TPhysicsQuantity::Gravity, 24.79, ""},
      {TPhysicsQuantity::Gravity, -9.81, "g (gravitačné zrýchlenie) musí byť od 0 do 100 m/s², nie -9.81."},
      {TPhysicsQuantity::Damping, 100.5, "b (tlmenie) musí byť od 0 do 100 1/s, nie 100.5."},
      {TPhysicsQuantity::Restitution, 1, ""},
      {TPhysicsQuantity::Restitution, NAN, "e (koeficient odrazu) musí byť od 0 do 1, nie NAN."},
      {TPhysicsQuantity::Scale, 0.5, "S (mierka) musí byť od 1 do 100000 px/m, nie 0.5."},
  };
  for (const TCase& Case : Cases) EXPECT_EQ(PhysicsValueError(Case.Quantity, Case.Value), Case.Message);

  TPhysicsSettings Wrong = MoonPhysics();
  Wrong.Damping = -1;
  // The scene gets settings other than the default first, so a refusal that reset them would be
  // noticed as well as one that stored the wrong ones.
  Scene.SetPhysics(MoonPhysics());
  EXPECT_THROW(Scene.SetPhysics(Wrong), EConvertError);
  EXPECT_EQ(Scene.Physics(), MoonPhysics()) << "refused settings leave the scene's";
  // The description follows the global separator, so 12.5 is written as 12,5.
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(PhysicsText(MoonPhysics()), "učebnicový model (k = 12,5 N/m, g = 1,62 m/s², b = 0,25 1/s, e = 0,5, S = 40 px/m)");
  EXPECT_EQ(PhysicsText(TPhysicsSettings{}), "pôvodný model");
}
