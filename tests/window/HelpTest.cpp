// The "Pomocník" menu: the guide (F1), the key list and "O programe".
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "WindowTestSupport.h"
#include "massspring/Version.h"
#include "recording/FileFormats.h"
#include "tool/SimTool.h"
#include "window/help/HelpPages.h"
#include "window/help/HelpWindow.h"

namespace {

// Checks the help window and the about box against the program itself, so that a caption,
// shortcut, tool command or file format missing from the help fails a test. Tests open help by key
// or menu, wait with HelpOpens() and only then use Shown(), which gives null while the window is
// hidden. Expected names are gathered from the live form, HelpKeys(), the tool's usage text and
// the format tables, then looked for in the plain text of the page. Some tests read the page in
// the browser, while the command line section is read straight from the resources.
class HelpTest : public TWindowTest {
 protected:
  // The help window on the screen, or null.
  THelpWindow* Shown() const {
    // The lookup is by object name and the cast is unchecked, so that name must belong to a
    // THelpWindow alone among the form's direct child dialogs.
    auto* Window = static_cast<THelpWindow*>(
        Form().findChild<QDialog*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly));
    return Window != nullptr && Window->isVisible() ? Window : nullptr;
  }
  bool HelpOpens() {
    return WaitFor([&] { return Shown() != nullptr; });
  }

  // Every link and every picture of the page in the browser.
  static void Visit(const QTextDocument& Page, QStringList& Links, QStringList& Pictures,
                    QSet<QString>& Anchors) {
    // Links, pictures and anchor names are properties of character formats, so every fragment of
    // every block is looked at. One fragment can carry both a link and anchor names.
    for (QTextBlock Block = Page.begin(); Block.isValid(); Block = Block.next())
      for (auto Part = Block.begin(); !Part.atEnd(); ++Part) {
        const QTextCharFormat Format = Part.fragment().charFormat();
        if (Format.isImageFormat()) Pictures << Format.toImageFormat().name();
        if (Format.isAnchor()) {
          if (!Format.anchorHref().isEmpty()) Links << Format.anchorHref();
          for (const QString& Name : Format.anchorNames()) Anchors.insert(Name);
        }
      }
  }

  // The text of a menu's title or item without the shortcut after the tab.
  static QString Caption(const QAction* Item) { return Item->text().section(QLatin1Char('\t'), 0, 0); }
};

TEST_F(HelpTest, F1OpensTheGuideWithItsPicturesAndWorkingLinks) {
  Key(Qt::Key_F1);
  ASSERT_TRUE(HelpOpens());
  THelpWindow& Help = *Shown();
  EXPECT_EQ(Help.Browser()->source(), THelpWindow::GuideUrl);
  EXPECT_EQ(Help.windowTitle(), "Pomocník – Návod");
  const QTextDocument& Page = *Help.Browser()->document();
  EXPECT_TRUE(Page.toPlainText().contains(QStringLiteral("Mass spring system – návod")));

  QStringList Links, Pictures;
  QSet<QString> Anchors;
  Visit(Page, Links, Pictures, Anchors);
  EXPECT_GE(Pictures.size(), 2) << "the guide shows the window";
  for (const QString& Picture : Pictures) {
    SCOPED_TRACE(Picture.toStdString());
    // Picture names are relative, so they are resolved against the guide's address before loading.
    // Either a null result or empty data counts as missing.
    const QVariant Loaded =
        Help.Browser()->loadResource(QTextDocument::ImageResource, THelpWindow::GuideUrl.resolved(Picture));
    EXPECT_FALSE(Loaded.isNull() || Loaded.toByteArray().isEmpty()) << "a picture missing from the resources";
  }
  ASSERT_FALSE(Links.isEmpty());
  for (const QString& Link : Links) {
    SCOPED_TRACE(Link.toStdString());
    // A link starting with # is looked up among the anchors collected from this page, without the
    // #; other links must load as a page that is not empty.
    if (Link.startsWith(QLatin1Char('#')))
      EXPECT_TRUE(Anchors.contains(Link.mid(1))) << "a link to no place in the guide";
    else
      EXPECT_FALSE(Help.Browser()
                       ->loadResource(QTextDocument::HtmlResource, THelpWindow::GuideUrl.resolved(Link))
                       .toString()
                       .isEmpty())
          << "a link to no page";
  }
}

// The guide names what the window shows: every menu, every mode and every
// check box, with the captions the window gives them.
TEST_F(HelpTest, TheGuideNamesEveryMenuModeAndCheckBoxOfTheWindow) {
  Key(Qt::Key_F1);
  ASSERT_TRUE(HelpOpens());
  const QString Guide = Shown()->Browser()->document()->toPlainText();
  TForm1& F = Form();
  QStringList Names;
  for (QAction* Menu : F.MainMenu1->actions()) {
    Names << Caption(Menu);
    // Separators and empty captions are left out because every text contains the empty string, so
    // they would check nothing.
    for (QAction* Item : Menu->menu()->actions())
      if (!Item->isSeparator() && !Caption(Item).isEmpty()) Names << Caption(Item);
  }
  const QList<QAbstractButton*> Boxes = {F.RadioButton1, F.RadioButton2, F.RadioButton5, F.RadioButton3,
                                         F.RadioButton4, F.CheckBox1,    F.CheckBox2,    F.CheckBox3};
  for (QAbstractButton* Box : Boxes) Names << Box->text();
  for (const QString& Name : Names) EXPECT_TRUE(Guide.contains(Name)) << Name.toStdString();
}

// The guide's "Príkazový riadok" names every command of the tool, as its
// usage has them, every format the tool writes, and the sample scenes of
// both an installed program and the source.
TEST_F(HelpTest, TheCommandLineSectionNamesEveryToolCommandFormatAndBothSampleFolders) {
  QFile Page(QStringLiteral(":/help/navod.html"));
  ASSERT_TRUE(Page.open(QIODevice::ReadOnly));
  QTextDocument Document;
  Document.setHtml(QString::fromUtf8(Page.readAll()));
  const QString Guide = Document.toPlainText();
  // Starting at the last occurrence skips earlier mentions of the title, and the section then runs
  // to the end of the guide. The length check below catches a title with almost nothing after it.
  const QString Section = Guide.mid(Guide.lastIndexOf(QStringLiteral("Príkazový riadok")));
  ASSERT_GT(Section.size(), 100);

  QStringList Names;
  const QString Usage = QString::fromStdString(SimToolUsage());
  // The first pattern captures the word after the tool's name, the second the shape between
  // "generate" and its options.
  for (const QString& Pattern :
       {QStringLiteral("massspring-sim ([a-z]+) "), QStringLiteral("generate ([a-z]+) --")}) {
    QRegularExpressionMatchIterator Match = QRegularExpression(Pattern).globalMatch(Usage);
    while (Match.hasNext()) Names << Match.next().captured(1);
  }
  // Five commands and four shapes make 9. Without this minimum, a reworded usage text that no
  // longer matched the patterns would let the test pass with nothing to look for.
  EXPECT_GE(Names.size(), 9) << "step, render, animate, trace, generate and its four shapes";
  for (const TFileKind Kind : {TFileKind::Picture, TFileKind::Animation})
    for (const TFileFormat* Format : FileFormats(Kind)) Names << QString::fromUtf8(Format->Name);
  // Added by hand, since the loop above asks only for picture and animation formats.
  Names << QStringLiteral("CSV");
  for (const QString& Name : Names)
    EXPECT_TRUE(Section.contains(Name, Qt::CaseInsensitive)) << Name.toStdString();

  // The leading space in the second folder matters: in the installed path "samples/" follows a
  // slash, so that path alone cannot satisfy both checks.
  for (const QString& Folder :
       {QStringLiteral("/usr/share/massspring/samples/"), QStringLiteral(" samples/")})
    EXPECT_TRUE(Section.contains(Folder)) << Folder.toStdString();
}

// Every key the window answers to is in the key list: the actions'
// shortcuts and the menus' Alt+letter.
TEST_F(HelpTest, TheKeyListHasEveryShortcutOfTheWindow) {
  // The check goes one way: each key of the window must be listed, but a listed key that the
  // window lacks is not noticed. Both sides are compared as text, so HelpKeys() has to spell its
  // keys as PortableText does.
  QSet<QString> Listed;
  for (const THelpKey& Row : HelpKeys())
    for (const QString& Key : Row.Keys) Listed.insert(Key);
  QStringList Keys;
  for (QAction* Action : Form().actions())
    for (const QKeySequence& Shortcut : Action->shortcuts())
      Keys << Shortcut.toString(QKeySequence::PortableText);
  for (QShortcut* Shortcut : Form().findChildren<QShortcut*>())
    Keys << Shortcut->key().toString(QKeySequence::PortableText);
  EXPECT_GE(Keys.size(), 14) << "the actions' keys and one Alt+letter a menu";
  for (const QString& Key : Keys) EXPECT_TRUE(Listed.contains(Key)) << Key.toStdString() << " is not listed";
}

TEST_F(HelpTest, TheMenuShowsTheKeyListInTheHelpWindow) {
  ClickMenuItem(Qt::Key_P, Form().Klavesoveskratky1);
  ASSERT_TRUE(HelpOpens());
  THelpWindow& Help = *Shown();
  EXPECT_EQ(Help.Browser()->source(), THelpWindow::KeysUrl);
  EXPECT_EQ(Help.windowTitle(), "Pomocník – Klávesové skratky");
  const QString Page = Help.Browser()->document()->toPlainText();
  for (const THelpKey& Row : HelpKeys()) {
    // A row's keys must appear joined by a comma and a space, so keys that are merely scattered
    // over the page do not count.
    EXPECT_TRUE(Page.contains(Row.Keys.join(QStringLiteral(", ")))) << Row.What.toStdString();
    EXPECT_TRUE(Page.contains(Row.What)) << Row.What.toStdString();
  }
}

TEST_F(HelpTest, OneHelpWindowThatEscapeClosesAndF1OpensAgain) {
  Key(Qt::Key_F1);
  ASSERT_TRUE(HelpOpens());
  THelpWindow* First = Shown();
  // Leaves the window on another page, so the guide seen after the second F1 must have been set by
  // that key press and is not a leftover.
  First->Browser()->setSource(THelpWindow::KeysUrl);
  QTest::keyClick(First, Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return Shown() == nullptr; })) << "Escape closes the help window";

  // The help window had the keyboard, so the form is made active again before F1 is pressed on it.
  ActivateForm();
  Key(Qt::Key_F1);
  ASSERT_TRUE(HelpOpens());
  EXPECT_EQ(Shown(), First) << "the same window opens again";
  EXPECT_EQ(Shown()->Browser()->source(), THelpWindow::GuideUrl) << "F1 always opens the guide";
  // This search also finds hidden windows and nested children, unlike Shown(), so a second window
  // left behind would be counted.
  EXPECT_EQ(Form().findChildren<QDialog*>(QStringLiteral("HelpWindow")).size(), 1);
}

TEST_F(HelpTest, AboutGivesTheNameVersionLicenceAndQtVersion) {
  // The answer is queued before the menu click, since the box needs it as soon as it appears.
  Dialogs.Expect(TAnswer::ClickOk);
  ClickMenuItem(Qt::Key_P, Form().Oprograme1);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  ASSERT_EQ(Dialogs.Seen().size(), 1u);
  const TSeenDialog& About = Dialogs.Seen()[0];
  EXPECT_EQ(About.Title, "O programe");
  // The program's version is joined in from a macro at compile time, while qVersion() gives the
  // version of the Qt library in use at run time.
  for (const QString& Part :
       {QStringLiteral("Mass spring system"), QStringLiteral("Verzia " MASSSPRING_VERSION),
        QStringLiteral("Licencia: zdrojový kód MIT, zostavený program GPL-3.0-or-later"),
        QStringLiteral("Qt ") + QString::fromLatin1(qVersion())})
    EXPECT_TRUE(About.Text.contains(Part)) << About.Text.toStdString();
}

}  // namespace
