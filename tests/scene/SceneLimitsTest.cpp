// The largest scene the program keeps: a load is refused before the scene
// grows past the limit, with a message that names the limit and where the
// text passed it; a load can be followed and stopped on the way; and the
// longest text a scene within the limit can have is what the limit counts on.
#include <cstdint>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Progress.h"
#include "scene/SceneLimits.h"

namespace {

const std::string MinimalRecord = "%0#0#0#0#0#0#";

std::string Repeated(const std::string& Piece, int Count) {
  std::string Text;
  Text.reserve(Piece.size() * std::size_t(Count));
  for (int I = 0; I < Count; ++I) Text += Piece;
  return Text;
}
std::string Records(int Count) { return Repeated(MinimalRecord, Count); }

// The message of the EConvertError that reading Text for Place raises.
std::string RefusalOf(const std::string& Text, TMassSpring::TTextPlace Place) {
  try {
    TMassSpring::ReadText(Text, Place);
  } catch (const EConvertError& Error) {
    return Error.Message();
  }
  return "<read>";
}

// Remembers every report; throws Stop's exception at report number StopAt.
class TRecordedProgress : public TProgress {
 public:
  void Report(std::int64_t Done, std::int64_t Total) override {
    Reports.push_back({Done, Total});
    if (int(Reports.size()) == StopAt) throw EAbort();
  }
  struct TReport {
    std::int64_t Done, Total;
  };
  std::vector<TReport> Reports;
  int StopAt = -1;
};

class SceneLimits : public SceneTest {};

}  // namespace

TEST_F(SceneLimits, AsManyVerticesAsTheLimitLoadAndOneMoreIsRefusedWhereItBegins) {
  std::string Text = Records(kMaxSceneVertices);
  Scene.LoadFromText(Text, true);
  EXPECT_EQ(Scene.Particles().size(), std::size_t(kMaxSceneVertices));
  Scene.Clear();
  Add(1, 2, 3);
  const std::string Before = Scene.SaveToText();
  Text += MinimalRecord;
  try {
    Scene.LoadFromText(Text, true);
    ADD_FAILURE() << "loaded";
  } catch (const EConvertError& Error) {
    EXPECT_EQ(Error.Message(),
              "Záznam vrcholu 1000000 (znak 13000001): scéna môže mať najviac 1 000 000 vrcholov.");
  }
  EXPECT_EQ(Scene.SaveToText(), Before);
}

TEST_F(SceneLimits, TheLimitsCountWhatTheSceneAlreadyHasWhenATextIsAdded) {
  const std::int64_t MaxEntries = kMaxSceneSpringEntries;
  const struct {
    const char* Name;
    std::string Text;
    TMassSpring::TTextPlace Place;
    std::string Refusal;  // empty when the text is read
  } Cases[] = {
      {"the last vertex", MinimalRecord, {kMaxSceneVertices - 1, 0}, ""},
      {"one vertex more",
       MinimalRecord + MinimalRecord,
       {kMaxSceneVertices - 1, 0},
       "Záznam vrcholu 1 (znak 14): scéna môže mať najviac 1 000 000 vrcholov a 999 999 už má."},
      {"the last entries", "%0#0#0#0#0#2#0#1#0#1#", {0, MaxEntries - 2}, ""},
      {"one entry more",
       "%0#0#0#0#0#0#%0#0#0#0#0#2#0#1#0#1#",
       {0, MaxEntries - 1},
       "Záznam vrcholu 1, pole počet pružín (znak 25): scéna môže mať najviac 4 000 000 záznamov pružín, s týmto "
       "vrcholom "
       "by ich mala 4 000 001."},
      {"entries over the limit within one text",
       "%0#0#0#0#0#3999999#" + Repeated("0#0#", 3999999) + "%0#0#0#0#0#2#0#0#0#0#",
       {},
       "Záznam vrcholu 1, pole počet pružín (znak 16000027): scéna môže mať najviac 4 000 000 záznamov pružín, s týmto "
       "vrcholom by ich mala 4 000 001."},
      {"a negative count adds nothing", "%0#0#0#0#0#-5#", {0, MaxEntries}, ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Message = RefusalOf(Case.Text, Case.Place);
    if (Case.Refusal.empty())
      EXPECT_EQ(Message, "<read>");
    else
      EXPECT_EQ(Message.substr(0, Case.Refusal.size()), Case.Refusal) << Message;
  }
}

TEST_F(SceneLimits, AnAddedTextIsCountedWithTheScenesOwnVerticesAndEntries) {
  Add(1, 1, 1);
  Add(2, 2, 1);
  Join(0, 1, 5);
  const TMassSpring::TTextPlace End = Scene.End();
  EXPECT_EQ(End.Vertices, 2);
  EXPECT_EQ(End.SpringEntries, 2);
  // Appending counts them: the text's one more vertex is refused.
  const std::string Before = Scene.SaveToText();
  try {
    Scene.LoadFromText(Records(kMaxSceneVertices - 1), false);
    ADD_FAILURE() << "loaded";
  } catch (const EConvertError& Error) {
    EXPECT_NE(Error.Message().find("Záznam vrcholu 999998 (znak 12999975): scéna môže mať najviac 1 000 000 "
                                   "vrcholov a 2 už má."),
              std::string::npos)
        << Error.Message();
  }
  EXPECT_EQ(Scene.SaveToText(), Before);
  // Replacing does not.
  EXPECT_NO_THROW(Scene.LoadFromText(Records(kMaxSceneVertices), true));
}

TEST_F(SceneLimits, ALoadTellsHowFarItHasGotAndCanBeStoppedLeavingTheSceneAsItWas) {
  const std::string Text = Records(300000);  // 3.9 MB: a report every MiB
  TRecordedProgress Followed;
  Scene.LoadFromText(Text, true, &Followed);
  ASSERT_GE(Followed.Reports.size(), 3u);
  std::int64_t Last = 0;
  for (const auto& Report : Followed.Reports) {
    EXPECT_EQ(Report.Total, std::int64_t(Text.size()));
    EXPECT_GT(Report.Done, Last);
    EXPECT_LE(Report.Done, Report.Total);
    Last = Report.Done;
  }

  Scene.Clear();
  Add(1, 2, 3);
  const std::string Before = Scene.SaveToText();
  for (const bool Replace : {true, false}) {
    TRecordedProgress Stopping;
    Stopping.StopAt = 2;
    EXPECT_THROW(Scene.LoadFromText(Text, Replace, &Stopping), EAbort);
    EXPECT_EQ(Stopping.Reports.size(), 2u);
    EXPECT_EQ(Scene.SaveToText(), Before);
  }
}

TEST_F(SceneLimits, TheLongestTextOfAVertexAndAnEntryIsWhatTheLimitCountsOn) {
  // Every real at its longest, a count of seven digits, every target the
  // last vertex's index: the text is exactly as long as the limit counts.
  const double Longest = -1.23456789012345e-100;
  const int Entries = 1000000;
  std::vector<TParticles> Particles(1, TParticles{{Longest, Longest}, Longest, {Longest, Longest}, {}});
  Particles[0].Springs.assign(Entries, TSpring{kMaxSceneVertices - 1, Longest});
  Scene.ExchangeParticles(Particles);
  const std::string Text = Scene.SaveToText();
  EXPECT_EQ(Text.substr(0, 70), "%-1.23456789012345E-100#-1.23456789012345E-100#-1.23456789012345E-100#");
  EXPECT_EQ(std::int64_t(Text.size()),
            SceneTextLength::LongestVertex + Entries * SceneTextLength::LongestSpringEntry);
  EXPECT_EQ(kLongestSceneText, 244000000);
}
