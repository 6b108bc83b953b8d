// The window's document: each change made through it is the scene's own
// edit (the same scene text, selection and drag) plus one undo entry that
// takes it back exactly; a load that fails changes nothing; a drag from
// press to release is one entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CaseName.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/qt/BitmapImage.h"
#include "scene/DrawingArea.h"
#include "window/SceneDocument.h"

namespace {

// Three vertices: 0 and 1 joined twice, 1 holding one more entry for 2 that
// 2 does not hold back; vertex 1 is selected.
const std::string BaseText = "%100#100#0#0#0#2#1#50#1#60#%150#100#2.5#0#0#3#0#50#0#60#2#30#%300#200#1#0#0#0#";
const std::string LoadedText = "%10#20#3#0#0#1#1#40#%50#20#0#0#0#1#0#40#";

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() : Image(DesignImageWidth, DesignImageHeight), Document(&Image), OwnImage(DesignImageWidth, DesignImageHeight), Own(&OwnImage) {
    FormatSettings.DecimalSeparator = '.';
    for (TMassSpring* Scene : {&Document.Scene(), &Own}) {
      Scene->LoadFromText(BaseText, true);
      Scene->SetSelected(1);
    }
    Document.OnHistoryChange = [this] { ++Changes; };
  }

  TBitmapImage Image;
  TSceneDocument Document;
  // The same scene edited by the scene's own operations.
  TBitmapImage OwnImage;
  TMassSpring Own;
  int Changes = 0;
};

struct TEditCase {
  const char* Name;
  std::function<void(TSceneDocument&)> ThroughDocument;
  std::function<void(TMassSpring&)> ThroughScene;
};

class DocumentEdit : public DocumentTest, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(DocumentEdit, IsTheScenesOwnEditAndOneEntryThatTakesItBack) {
  const TEditCase& Edit = GetParam();
  const std::string Before = Document.Scene().SaveToText();

  Edit.ThroughDocument(Document);
  Edit.ThroughScene(Own);
  EXPECT_EQ(Document.Scene().SaveToText(), Own.SaveToText());
  EXPECT_EQ(Document.Selected(), Own.GetSelected());
  EXPECT_EQ(Document.Scene().GetDragged(), Own.GetDragged());
  EXPECT_EQ(Document.History().Count(), 1);
  EXPECT_EQ(Changes, 1);
  ASSERT_TRUE(Document.CanUndo());

  const std::string After = Document.Scene().SaveToText();
  Document.Undo();
  EXPECT_EQ(Document.Scene().SaveToText(), Before);
  Document.Redo();
  EXPECT_EQ(Document.Scene().SaveToText(), After);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DocumentEdit,
    ::testing::Values(
        TEditCase{"AddVertex", [](TSceneDocument& D) { D.AddVertex(QStringLiteral("pridanie vrcholu"), -5, 40, 2.5); },
                  [](TMassSpring& S) { S.AddParticle(MakeVector(-5, 40), MakeVector(0, 0), 2.5); }},
        TEditCase{"Connect", [](TSceneDocument& D) { D.Connect(2, 0, 37); },
                  [](TMassSpring& S) {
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
                  [](TMassSpring& S) { S.LoadFromText(LoadedText, false); }}),
    TCaseName());

TEST_F(DocumentTest, ALoadThatFailsNamesTheFileAndChangesNothing) {
  const std::string Before = Document.Scene().SaveToText();
  for (const bool Replace : {true, false}) {
    try {
      Document.LoadText("%1#2#x#0#0#0#", QStringLiteral("/tmp/zlá scéna.txt"), Replace);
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
  EXPECT_EQ(Document.Scene().Particles()[2].Position.X, 420);

  Document.Undo();
  EXPECT_EQ(Document.Scene().SaveToText(), BaseText);
  Document.Redo();
  EXPECT_EQ(Document.Scene().Particles()[2].Position.Y, 260);
}

TEST_F(DocumentTest, ADragBackToItsStartMakesNoEntry) {
  Document.BeginDrag(2);
  Document.DragTo(400, 250);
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
  EXPECT_EQ(Document.History().Count(), 3);
  Document.Undo();
  EXPECT_EQ(Document.Scene().Particles()[2].Position.X, 400);
  Document.Undo();
  Document.Undo();
  EXPECT_EQ(Document.Scene().SaveToText(), BaseText);
}

}  // namespace
