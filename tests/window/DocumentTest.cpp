// The window's document: each change made through it is the scene's own
// edit (the same scene text, selection and drag) plus one undo entry that
// takes it back exactly; a load that fails changes nothing; a drag from
// press to release is one entry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "MoonPhysics.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/qt/BitmapImage.h"
#include "scene/DrawingArea.h"
#include "scene/Physics.h"
#include "window/SceneDocument.h"

namespace {

// Three vertices: 0 and 1 joined twice, 1 holding one more entry for 2 that
// 2 does not hold back; vertex 1 is selected.
const std::string BaseText = "%100#100#0#0#0#2#1#50#1#60#%150#100#2.5#0#0#3#0#50#0#60#2#30#%300#200#1#0#0#0#";
// Two vertices at (10, 20) and (50, 20), of mass 3 and 0, each holding one spring entry for the
// other with rest length 40. The fields are X, Y, mass, the two parts of the velocity, the number
// of entries, then index and rest length for each entry.
const std::string LoadedText = "%10#20#3#0#0#1#1#40#%50#20#0#0#0#1#0#40#";


// Keeps two equal scenes, one edited through the document and one directly, so a test can compare
// the results instead of spelling out the expected text.
class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() : Image(DesignImageWidth, DesignImageHeight), Document(&Image), OwnImage(DesignImageWidth, DesignImageHeight), Own(&OwnImage) {
    // A setting shared by the whole process, so it is put in a known state before any text with
    // numbers such as "2.5" is read.
    FormatSettings.DecimalSeparator = '.';
    // Loads straight into the scenes, past the document's history. The document therefore starts
    // with no undo entry, and the counts in the tests begin at 0.
    for (TMassSpring* Scene : {&Document.Scene(), &Own}) {
      Scene->LoadFromText(BaseText, true);
      Scene->SetSelected(1);
    }
    // Counts the notices that carry History and passes over the others, such as a change of the
    // marks alone. It listens only after the loading above, so the set-up is not counted.
    Document.Listen([this](TSceneChanges What) { Changes += (What & TSceneChange::History) ? 1 : 0; });
  }

  // Declared before Document, which receives its address: members are built in the order of
  // declaration and destroyed in reverse, so the image outlives its user. The same holds for
  // OwnImage and Own.
  TBitmapImage Image;
  TSceneDocument Document;
  // The same scene edited by the scene's own operations.
  TBitmapImage OwnImage;
  TMassSpring Own;
  int Changes = 0;
};

// One edit written twice. Both functions must do the same to equal scenes, the second with the
// scene's operations alone.
struct TEditCase {
  const char* Name;
  std::function<void(TSceneDocument&)> ThroughDocument;
  std::function<void(TMassSpring&)> ThroughScene;
};

// Takes the parameter through WithParamInterface because DocumentTest already derives from Test;
// TestWithParam would bring in a second Test base.
class DocumentEdit : public DocumentTest, public ::testing::WithParamInterface<TEditCase> {};

// Runs the edit both ways and compares the scenes, then goes back and forward once through the
// history. Text, selection and drag are compared after the edit; undo and redo are checked by the
// text.
TEST_P(DocumentEdit, IsTheScenesOwnEditAndOneEntryThatTakesItBack) {
  const TEditCase& Edit = GetParam();
  const std::string Before = Document.Scene().SaveToText();

  Edit.ThroughDocument(Document);
  Edit.ThroughScene(Own);
  EXPECT_EQ(Document.Scene().SaveToText(), Own.SaveToText());
  EXPECT_EQ(Document.Selected(), Own.GetSelected());
  EXPECT_EQ(Document.Scene().GetDragged(), Own.GetDragged());
  // One entry even where the scene needs several operations, as for Connect, which is two
  // AddSpring calls. With two entries a single undo would leave half a join.
  EXPECT_EQ(Document.History().Count(), 1);
  // Read before Undo and Redo below: an undo is a change of the history too and would raise the
  // count.
  EXPECT_EQ(Changes, 1);
  ASSERT_TRUE(Document.CanUndo());

  const std::string After = Document.Scene().SaveToText();
  Document.Undo();
  EXPECT_EQ(Document.Scene().SaveToText(), Before);
  Document.Redo();
  EXPECT_EQ(Document.Scene().SaveToText(), After);
}

// Every row must change the scene, since the test demands an entry and a notice for each; an edit
// without effect belongs elsewhere. The rows that load cover both values of the last argument:
// true replaces the scene, false adds to it.
INSTANTIATE_TEST_SUITE_P(
    Edits, DocumentEdit,
    ::testing::Values(
        TEditCase{"AddVertex", [](TSceneDocument& D) { D.AddVertex(QStringLiteral("pridanie vrcholu"), -5, 40, 2.5); },
                  [](TMassSpring& S) { S.AddParticle(MakeVector(-5, 40), MakeVector(0, 0), 2.5); }},
        TEditCase{"Connect", [](TSceneDocument& D) { D.Connect(2, 0, 37); },
                  [](TMassSpring& S) {
                    // AddSpring fills the list of one vertex only, so a join takes a call from
                    // each end.
                    S.AddSpring(2, 0, 37);
                    S.AddSpring(0, 2, 37);
                  }},
        TEditCase{"DisconnectTheFirstOfTwo", [](TSceneDocument& D) { D.Disconnect(1, 0); },
                  [](TMassSpring& S) { S.Disconnect(1, 0); }},
        TEditCase{"DisconnectOneDirectionOnly", [](TSceneDocument& D) { D.Disconnect(2, 1); },
                  [](TMassSpring& S) { S.Disconnect(2, 1); }},
        TEditCase{"Clear", [](TSceneDocument& D) { D.Clear(); }, [](TMassSpring& S) { S.Clear(); }},
        TEditCase{"LoadInPlace", [](TSceneDocument& D) { D.LoadText(LoadedText, QStringLiteral("a.txt"), true); },
                  [](TMassSpring& S) { S.LoadFromText(LoadedText, true); }},
        TEditCase{"LoadBeside", [](TSceneDocument& D) { D.LoadText(LoadedText, QStringLiteral("a.txt"), false); },
                  [](TMassSpring& S) { S.LoadFromText(LoadedText, false); }},
        // A textbook scene in place brings its settings, beside it keeps the scene's.
        TEditCase{"LoadTextbookInPlace",
                  [](TSceneDocument& D) { D.LoadText(MoonRecord + LoadedText, QStringLiteral("a.txt"), true); },
                  [](TMassSpring& S) { S.LoadFromText(MoonRecord + LoadedText, true); }},
        TEditCase{"LoadTextbookBeside",
                  [](TSceneDocument& D) { D.LoadText(MoonRecord + LoadedText, QStringLiteral("a.txt"), false); },
                  [](TMassSpring& S) { S.LoadFromText(MoonRecord + LoadedText, false); }},
        TEditCase{"SetPhysics", [](TSceneDocument& D) { D.SetPhysics(MoonPhysics()); },
                  [](TMassSpring& S) { S.SetPhysics(MoonPhysics()); }},
        // The second of the two springs between 0 and 1: its partner is the
        // second of 1's entries for 0.
        TEditCase{"RestLengthOfTheSecondOfTwo", [](TSceneDocument& D) { D.SetRestLength(0, 1, 75); },
                  [](TMassSpring& S) {
                    // The second argument is a place in the vertex's list, not the other vertex.
                    // Vertex 0 holds 1#50 and 1#60, so entry 1 is the spring of length 60; vertex
                    // 1 holds 0#50, 0#60 and 2#30, so its partner there is entry 1 as well.
                    // Changing one side alone would leave a spring with two lengths.
                    S.SetRestLength(0, 1, 75);
                    S.SetRestLength(1, 1, 75);
                  }},
        // Wider and higher than the area: its left and top edges stay in.
        TEditCase{"PasteLargerThanTheArea",
                  [](TSceneDocument& D) { D.Paste("%10#20#1#0#0#0#%900#800#1#0#0#0#", nullptr); },
                  [](TMassSpring& S) {
                    // The pasted vertices lie 900 - 10 = 890 apart across and 800 - 20 = 780 down.
                    // With the left and top edges moved to 0, the second one comes to (890, 780),
                    // and the distances stay as they were.
                    S.AddParticle(MakeVector(0, 0), MakeVector(0, 0), 1);
                    S.AddParticle(MakeVector(890, 780), MakeVector(0, 0), 1);
                  }}),
    TCaseName());

TEST_F(DocumentTest, ALoadThatFailsNamesTheFileAndChangesNothing) {
  const std::string Before = Document.Scene().SaveToText();
  // Both rounds use the same document, so the second also shows that the first failure left
  // nothing behind.
  for (const bool Replace : {true, false}) {
    try {
      // The "x" stands where the mass belongs, after two good numbers, so the text fails in the
      // middle of a record and not at its start.
      Document.LoadText("%1#2#x#0#0#0#", QStringLiteral("/tmp/zlá scéna.txt"), Replace);
      // Reached only when nothing was thrown; without it a load that wrongly succeeds would pass
      // unnoticed.
      ADD_FAILURE() << "a broken text loaded";
    } catch (const EConvertError& Error) {
      EXPECT_NE(Error.Message().find("Súbor „/tmp/zlá scéna.txt“ nie je súbor scény."), std::string::npos)
          << Error.Message();
    }
    EXPECT_EQ(Document.Scene().SaveToText(), Before);
    EXPECT_EQ(Document.Selected(), 1);
    EXPECT_EQ(Document.History().Count(), 0);
    EXPECT_EQ(Changes, 0);
  }
}

TEST_F(DocumentTest, ADragFromPressToReleaseIsOneEntry) {
  // Vertex 2 stands at (300, 200) in BaseText. Taking hold of it is no change yet, so undo is not
  // offered.
  Document.BeginDrag(2);
  EXPECT_FALSE(Document.CanUndo()) << "nothing moved yet";
  Document.DragTo(400, 250);
  EXPECT_EQ(Changes, 1) << "the first move makes the drag something to undo";
  EXPECT_TRUE(Document.CanUndo());
  EXPECT_EQ(Document.UndoText(), TDragCommand::Text);
  Document.DragTo(410, 900);  // clamped to the floor
  Document.DragTo(420, 260);
  EXPECT_EQ(Changes, 1) << "later moves report nothing new";
  Document.EndDrag();
  EXPECT_FALSE(Document.Dragging());
  EXPECT_EQ(Document.History().Count(), 1);
  // The last DragTo decides: neither the first position nor the clamped one in between leaves a
  // trace.
  EXPECT_EQ(Document.Scene().Particles()[2].Position.X, 420);

  Document.Undo();
  // BaseText is written just as SaveToText writes a scene, so the two can be compared directly.
  EXPECT_EQ(Document.Scene().SaveToText(), BaseText);
  Document.Redo();
  // Redo goes to the end of the drag in one go, Y = 260 from the last move, not to 250 from the
  // first.
  EXPECT_EQ(Document.Scene().Particles()[2].Position.Y, 260);
}

TEST_F(DocumentTest, ADragBackToItsStartMakesNoEntry) {
  Document.BeginDrag(2);
  Document.DragTo(400, 250);
  // Exactly where BaseText has vertex 2. The drag then has nothing to take back, so the undo
  // offered since the first move is withdrawn, which is the second notice.
  Document.DragTo(300, 200);
  EXPECT_FALSE(Document.CanUndo());
  EXPECT_EQ(Changes, 2) << "moved, then back where it was";
  Document.EndDrag();
  EXPECT_EQ(Document.History().Count(), 0);
}

TEST_F(DocumentTest, AChangeDuringADragSplitsItIntoTwoEntries) {
  Document.BeginDrag(2);
  Document.DragTo(400, 250);
  Document.AddVertex(QStringLiteral("pridanie vrcholu"), 1, 1, 1);
  Document.DragTo(450, 250);
  Document.EndDrag();
  // The drag up to X = 400, the new vertex, and the drag from 400 to 450. Had the drag stayed one
  // entry, the vertex added in between could not be undone in its right order.
  EXPECT_EQ(Document.History().Count(), 3);
  Document.Undo();
  // The first undo takes back only the second part of the drag, to the place where the vertex was
  // added; the next two remove that vertex and return vertex 2 to 300.
  EXPECT_EQ(Document.Scene().Particles()[2].Position.X, 400);
  Document.Undo();
  Document.Undo();
  EXPECT_EQ(Document.Scene().SaveToText(), BaseText);
}

// ---- The notice ----

struct TNoticeCase {
  const char* Name;
  std::function<void(TSceneDocument&)> Before;  // unheard
  std::function<void(TSceneDocument&)> Operation;
  // What the one notice must tell, and what it must not (none: no notice).
  TSceneChanges Tells;
  // Tells need not be the full set: flags found in neither field may come and do not fail the
  // test. What must stay out has to be named here.
  TSceneChanges DoesNotTell;
};

class DocumentNotice : public DocumentTest, public ::testing::WithParamInterface<TNoticeCase> {};

TEST_P(DocumentNotice, AnOperationIsOneNoticeOfWhatItChanged) {
  const TNoticeCase& Case = GetParam();
  // Most rows pass nullptr, which makes an empty std::function, and calling one throws. It runs
  // before Listen, so the notices of the preparation are not collected.
  if (Case.Before) Case.Before(Document);
  std::vector<TSceneChanges> Notices;
  Document.Listen([&](TSceneChanges What) { Notices.push_back(What); });
  Case.Operation(Document);
  if (!Case.Tells) {
    EXPECT_TRUE(Notices.empty()) << "nothing changed, nothing told";
    return;
  }
  // ASSERT, because the lines below read the first notice, which must exist.
  ASSERT_EQ(Notices.size(), 1u);
  // Masked, so that all flags in Tells are required while others pass; the next line then refuses
  // the forbidden ones.
  EXPECT_EQ(Notices[0] & Case.Tells, Case.Tells);
  EXPECT_FALSE(Notices[0] & Case.DoesNotTell);
}

using Told = TSceneChange;
const TSceneChanges Edit = TSceneChanges(Told::Vertices) | Told::History;
// Used as what must not be told, for operations that leave the vertices, the history and the
// simulation alone.
const TSceneChanges EditOrStep = TSceneChanges(Told::Vertices) | Told::History | Told::Step;

INSTANTIATE_TEST_SUITE_P(
    Operations, DocumentNotice,
    ::testing::Values(
        TNoticeCase{"AddVertex", nullptr,
                    [](TSceneDocument& D) { D.AddVertex(QStringLiteral("pridanie vrcholu"), 1, 2, 3); }, Edit,
                    Told::Step},
        TNoticeCase{"PasteAddsAndMarks", nullptr,
                    [](TSceneDocument& D) { D.Paste("%10#20#1#0#0#0#%30#20#1#0#0#0#", nullptr); },
                    Edit | Told::Marks, Told::Step},
        TNoticeCase{"RemoveMarkedDropsTheInspectedVertex",
                    [](TSceneDocument& D) {
                      // The inspected vertex is also the marked one, so removing the marked
                      // vertices takes it away and the notice must carry Inspected as well.
                      D.Inspect(0);
                      D.Mark({0});
                    },
                    [](TSceneDocument& D) { D.RemoveMarked(); }, Edit | Told::Inspected, Told::Step},
        TNoticeCase{"UndoAfterAnEdit", [](TSceneDocument& D) { D.Connect(0, 2, 40); },
                    [](TSceneDocument& D) { D.Undo(); }, Edit, Told::Step},
        TNoticeCase{"ABrokenLoad",
                    nullptr,
                    [](TSceneDocument& D) {
                      // Caught inside the operation, so the test goes on to check that the failed
                      // load told nothing.
                      try {
                        D.LoadText("%1#x#", QStringLiteral("a.txt"), true);
                      } catch (const EConvertError&) {
                      }
                    },
                    {},
                    {}},
        TNoticeCase{"MarkOtherVertices", nullptr,
                    [](TSceneDocument& D) {
                      // Nothing is marked at the start, although vertex 1 is selected: the next
                      // row marks an empty set and expects silence. A change of the selection is
                      // still told as Marks, as the row after it shows.
                      D.Mark({0, 2});
                    },
                    Told::Marks, EditOrStep},
        TNoticeCase{"MarkNothingWhenNothingIsMarked", nullptr, [](TSceneDocument& D) { D.Mark({}); }, {}, {}},
        TNoticeCase{"SelectAnother", nullptr, [](TSceneDocument& D) { D.Select(-1); }, Told::Marks, EditOrStep},
        TNoticeCase{"SelectTheSelectedOne", nullptr, [](TSceneDocument& D) { D.Select(1); }, {}, {}},
        TNoticeCase{"Inspect", nullptr, [](TSceneDocument& D) { D.Inspect(2); }, Told::Inspected,
                    EditOrStep | Told::Marks},
        TNoticeCase{"HideTheMassLabels", nullptr, [](TSceneDocument& D) { D.SetShowWeights(false); }, Told::Look,
                    EditOrStep},
        TNoticeCase{"BoundsThatStayAsTheyAre", nullptr, [](TSceneDocument& D) { D.UpdateBounds(); }, {}, {}},
        // The first step of a run makes the run something to undo.
        TNoticeCase{"AStepHasDrawnItself", nullptr, [](TSceneDocument& D) { D.Step(true, 0.005); },
                    TSceneChanges(Told::Step) | Told::History, TSceneChanges(Told::Vertices) | Told::Marks | Told::Look},
        TNoticeCase{"AFurtherStepOfTheRunIsTheStepAlone", [](TSceneDocument& D) { D.Step(true, 0.005); },
                    [](TSceneDocument& D) { D.Step(true, 0.005); }, Told::Step,
                    TSceneChanges(Told::Vertices) | Told::History | Told::Marks | Told::Look},
        TNoticeCase{"ADragMoveMovesAndMakesSomethingToUndo", [](TSceneDocument& D) { D.BeginDrag(2); },
                    [](TSceneDocument& D) { D.DragTo(400, 250); }, Edit, Told::Marks},
        TNoticeCase{"ALetGoIsHeldNotShown",
                    [](TSceneDocument& D) {
                      // The hold and the move are done unheard. What remains is the release: the
                      // move was already shown, so it must tell nothing of PictureChanges.
                      D.BeginDrag(2);
                      D.DragTo(400, 250);
                    },
                    [](TSceneDocument& D) { D.EndDrag(); }, TSceneChanges(Told::Held) | Told::History,
                    PictureChanges},
        TNoticeCase{"TogetherIsOneNoticeOfAll", nullptr,
                    [](TSceneDocument& D) {
                      D.Together([&] {
                        D.Select(-1);
                        D.AddVertex(QStringLiteral("pridanie vrcholu"), 1, 2, 3);
                        // BaseText has the vertices 0 to 2, so 3 is the one just added; inspecting
                        // it has to come after AddVertex.
                        D.Inspect(3);
                      });
                    },
                    Edit | Told::Marks | Told::Inspected, Told::Step}),
    TCaseName());

TEST_F(DocumentTest, AStepWithinTogetherIsToldAtOnceAndAFailedEditTellsWhatItChanged) {
  std::vector<TSceneChanges> Notices;
  Document.Listen([&](TSceneChanges What) { Notices.push_back(What); });
  // Together gathers the notices of the calls inside it into one. The two exceptions are tried
  // here: a step, which is told at once, and a function that ends by throwing.
  EXPECT_THROW(Document.Together([&] {
    Document.Step(true, 0.005);
    // Within a lambda ASSERT leaves only the lambda. Nothing would then be thrown, and
    // EXPECT_THROW would report that too.
    ASSERT_EQ(Notices.size(), 1u) << "the plot takes its row at once";
    Document.Inspect(2);
    // Thrown after Inspect has taken effect. The change stays, so its notice must still come out,
    // or the window would go on showing the old vertex.
    throw EConvertError("zlyhanie");
  }),
               EConvertError);
  ASSERT_EQ(Notices.size(), 2u);
  EXPECT_EQ(Notices[0], TSceneChanges(TSceneChange::Step) | TSceneChange::History) << "a run begins";
  // Compared whole, not masked: the step told before must not be repeated.
  EXPECT_EQ(Notices[1], TSceneChanges(TSceneChange::Inspected));
}

}  // namespace

namespace {

struct TExtremeCase {
  const char* Name;
  std::string Clipboard;
  // Whether the paste must succeed. If not, it must throw and leave the scene and the history as
  // they were.
  bool Taken;
};
// googletest finds this by the type's namespace, so it has to stay beside TExtremeCase. A failure
// then shows the case's name in place of the struct's raw content.
void PrintTo(const TExtremeCase& Case, std::ostream* Out) { *Out << Case.Name; }

class PasteAtTheExtremes : public DocumentTest, public ::testing::WithParamInterface<TExtremeCase> {};

}  // namespace

// Whatever a paste puts in the scene, the scene's text holds and reads back
// (the text F2 saves and Ctrl+C copies); a paste that cannot be placed so is
// refused, naming the clipboard, and nothing changes.
TEST_P(PasteAtTheExtremes, LeavesAnSceneWhoseTextReadsBackOrIsRefused) {
  const TExtremeCase& Case = GetParam();
  const std::string Before = Document.Scene().SaveToText();
  try {
    Document.Paste(Case.Clipboard, nullptr);
    EXPECT_TRUE(Case.Taken) << "taken";
  } catch (const EConvertError& Error) {
    EXPECT_FALSE(Case.Taken) << Error.Message();
    // rfind with position 0 tries the start alone, so the message must begin with these words.
    EXPECT_EQ(Error.Message().rfind("Schránka sa nedá vložiť: ", 0), 0u) << Error.Message();
    EXPECT_EQ(Document.Scene().SaveToText(), Before);
    EXPECT_FALSE(Document.CanUndo());
    // A refused paste ends here, as it has added nothing to read back.
    return;
  }
  for (const TParticles& P : Document.Scene().Particles()) {
    EXPECT_TRUE(std::isfinite(P.Position.X));
    EXPECT_TRUE(std::isfinite(P.Position.Y));
  }
  const std::string Saved = Document.Scene().SaveToText();
  // A fresh scene on an image of its own, so that nothing of the first scene can help the reading.
  TBitmapImage Other(DesignImageWidth, DesignImageHeight);
  TMassSpring Read(&Other);
  ASSERT_NO_THROW(Read.LoadFromText(Saved, true));
  // Saving once more must give the same text; a load that merely succeeds could still have changed
  // a number.
  EXPECT_EQ(Read.SaveToText(), Saved);
  const std::string Copied = Document.MarkedText();
  EXPECT_NO_THROW(TMassSpring::ReadText(Copied, 0));
}

// The ends -1.7E308 and 1.7E308 lie 3.4E308 apart, more than the 1.8E308 or so that a double
// holds, so with the left end at 0 the right one would be infinite. The largest double has the
// digits 1.7976931348623157; rounded to 15 they become 1.79769313486232, which is past the range
// when read back, while 1.79769313486231 still fits. In the last row keeping the top edge in moves
// the other vertex to that same largest value.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteAtTheExtremes,
    ::testing::Values(
        // Each record valid, but no shift brings both ends in.
        TExtremeCase{"both_ends_of_the_range", "%-1.7E308#100#1#0#0#0#%1.7E308#100#1#0#0#0#", false},
        TExtremeCase{"far_left_alone", "%-1.7E308#100#1#0#0#0#", true},
        TExtremeCase{"far_right_alone", "%1.7E308#100#1#0#0#0#", true},
        TExtremeCase{"far_below_alone", "%100#1.7E308#1#0#0#0#", true},
        // The left edge kept in, the right end as far as a file holds.
        TExtremeCase{"as_far_apart_as_a_file_holds", "%0#100#1#0#0#0#%1.79769313486231E308#100#1#0#0#0#", true},
        // The largest double: its 15 digits round up past it.
        TExtremeCase{"the_largest_double", "%0#100#1#0#0#0#%1.7976931348623157E308#100#1#0#0#0#", false},
        TExtremeCase{"far_apart_vertically", "%100#0#1#0#0#0#%100#-1.7976931348623157E308#1#0#0#0#", false}),
    TCaseName());

// A move of the marked vertices at the ends of the range keeps every
// coordinate one that a file holds.
TEST_F(DocumentTest, AMoveOfVerticesAtTheEndsOfTheRangeStaysWritable) {
  // No call of Mark is needed, because a paste marks what it adds. The two vertices span the whole
  // range that can be written, so hardly any shift has room.
  Document.Paste("%0#0#1#0#0#0#%1.79769313486231E308#1E300#1#0#0#0#", nullptr);
  Document.BeginMoveMarked(0, 0);
  // Both moves are near the limits of a 32-bit int, one in each direction. Beside
  // 1.79769313486231E308 such a shift is lost in rounding, as neighbouring doubles there are about
  // 2E292 apart, while the vertex at 0 would feel it in full.
  Document.MoveMarkedTo(2000000000, -2000000000);
  Document.MoveMarkedTo(-2000000000, 2000000000);
  Document.EndMoveMarked();
  const std::string Saved = Document.Scene().SaveToText();
  TBitmapImage Other(DesignImageWidth, DesignImageHeight);
  TMassSpring Read(&Other);
  ASSERT_NO_THROW(Read.LoadFromText(Saved, true));
  EXPECT_EQ(Read.SaveToText(), Saved);
}

// A shape inserted at the far corner of the area reads back too.
TEST_F(DocumentTest, AShapeAtTheFarCornerOfTheAreaReadsBack) {
  // Three columns 20 apart are 40 wide, so the last one comes to lie exactly on DesignImageWidth,
  // and the lowest row 30 above the bottom of the image. The outermost place that still fits must
  // be accepted.
  Document.InsertShape(TGridShape{3, 3, 20, 1, TGridFixed::None, TDiagonals::Both},
                       MakeVector(DesignImageWidth - 40, DesignImageHeight - 30 - 40));
  // Half a unit further to the right the shape no longer fits, and it is refused instead of being
  // pushed back in.
  EXPECT_THROW(Document.InsertShape(TGridShape{3, 3}, MakeVector(DesignImageWidth - 39.5, 0)), EConvertError);
  const std::string Saved = Document.Scene().SaveToText();
  TBitmapImage Other(DesignImageWidth, DesignImageHeight);
  TMassSpring Read(&Other);
  ASSERT_NO_THROW(Read.LoadFromText(Saved, true));
  EXPECT_EQ(Read.SaveToText(), Saved);
}

TEST_F(DocumentTest, TheSettingsOfAFileAndOfTheClipboardGoWithTheScene) {
  // Added beside, a file of other settings is told back; of the same, not.
  const std::optional<TPhysicsSettings> Others =
      Document.LoadText(MoonRecord + LoadedText, QStringLiteral("a.txt"), false);
  // ASSERT, since the next line reads the value and an empty optional has none.
  ASSERT_TRUE(Others.has_value());
  EXPECT_EQ(*Others, MoonPhysics());
  EXPECT_EQ(Document.Scene().Physics(), TPhysicsSettings{});
  // A text without a record stands for the default settings, which this scene still has, so there
  // is no difference to tell.
  EXPECT_FALSE(Document.LoadText(LoadedText, QStringLiteral("a.txt"), false).has_value());

  // A replacing load that changes the settings alone is an entry too, and a
  // text without a record puts the original model back.
  Document.LoadText(MoonRecord + BaseText, QStringLiteral("a.txt"), true);
  // Taken after the load with the Moon record. The next load brings the same vertices, so whatever
  // it adds to the history comes from the settings alone.
  const int Entries = Document.History().Count();
  EXPECT_FALSE(Document.LoadText(BaseText, QStringLiteral("a.txt"), true).has_value());
  EXPECT_EQ(Document.History().Count(), Entries + 1);
  EXPECT_EQ(Document.Scene().Physics(), TPhysicsSettings{});
  Document.Undo();
  EXPECT_EQ(Document.Scene().Physics(), MoonPhysics());
  // The load of BaseText is undone, so the entry now on top is the load before it, the one with
  // the Moon record.
  EXPECT_EQ(Document.History().UndoText().toStdString(), "načítanie súboru „a.txt“");

  // The same settings again make no entry.
  Document.SetPhysics(MoonPhysics());
  // Entries is the count from before the load that was undone, so the repeated settings have added
  // nothing.
  EXPECT_EQ(Document.History().Count(), Entries);
  Document.SetPhysics(NewtonPhysics());
  EXPECT_EQ(Document.UndoText().toStdString(), "zmena nastavení fyziky");

  // The clipboard: the marked vertices with the scene's record; pasted, the
  // record is read and the scene keeps its own.
  Document.Mark({0, 1});
  const std::string Copied = Document.MarkedText();
  // The record of the scene's settings comes first, then vertex 0. The numbers are compared as
  // text, so a change in how they are written fails here too.
  EXPECT_EQ(Copied.rfind("%fyzika#newton#k#50#g#9.81#b#0#e#0.8#S#100#%100#100#0#", 0), 0u) << Copied;
  // Makes the scene differ from the record in the copied text; with equal settings the check after
  // the paste would prove nothing.
  Document.SetPhysics(MoonPhysics());
  Document.Paste(Copied, nullptr);
  EXPECT_EQ(Document.Scene().Physics(), MoonPhysics());
  // The three vertices of BaseText and the two copies.
  EXPECT_EQ(Document.Scene().Particles().size(), 5u);
  // The copies follow the old vertices, so number 3 is the copy of vertex 0. It stands at 100 +
  // 20, shifted so that it does not cover the original.
  EXPECT_EQ(Document.Scene().Particles()[3].Position.X, 120);
}
