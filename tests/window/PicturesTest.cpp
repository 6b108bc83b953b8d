// The pictures of the window in the guide and the README
// (scripts/screenshot*.sh make them): their menu bars are the
// window's, so that a menu added, removed or renamed makes them fail until
// they are made again.
#include <QImage>
#include <QMenuBar>
#include <QPainter>

#include "WindowTestSupport.h"

namespace {

// Which columns of a strip of the picture hold text: a pixel much darker
// than the menu bar's background.
std::vector<bool> InkColumns(const QImage& Strip) {
  std::vector<bool> Ink(std::size_t(Strip.width()), false);
  for (int X = 0; X < Strip.width(); ++X)
    for (int Y = 0; Y < Strip.height() && !Ink[std::size_t(X)]; ++Y)
      Ink[std::size_t(X)] = qGray(Strip.pixel(X, Y)) < 150;
  return Ink;
}

class Pictures : public TWindowTest {};

TEST_F(Pictures, ShowTheMenuBarOfTheWindow) {
  QMenuBar& Menus = *Form().menuBar();
  const QImage Bar = Menus.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Bar.width(), TForm1::DesignClientWidth) << "the window at its design size";
  const struct {
    QString File;
    double Scale;  // of the picture to the window
  } Cases[] = {
      {QStringLiteral(":/help/okno.png"), 0.5},
      {QStringLiteral(MASSSPRING_DOCS_DIR "/screenshot.png"), 1},
      {QStringLiteral(MASSSPRING_DOCS_DIR "/screenshot-selection.png"), 1},
      {QStringLiteral(MASSSPRING_DOCS_DIR "/screenshot-tools.png"),
       1},  // the window in its upper left corner
  };
  // The menus and some room after them, where another one would be: the
  // rest of the bar may be covered by other windows in a picture.
  int MenusEnd = 0;
  for (QAction* Menu : Menus.actions()) MenusEnd = qMax(MenusEnd, Menus.actionGeometry(Menu).right());
  const int Compared = MenusEnd + 100;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File.toStdString());
    const QImage Picture(Case.File);
    ASSERT_FALSE(Picture.isNull());
    // The window's menu bar at the picture's scale, beside the picture's.
    const QImage Expected =
        (Case.Scale == 1 ? Bar
                         : Bar.scaled(qRound(Bar.width() * Case.Scale), qRound(Bar.height() * Case.Scale),
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
            .copy(0, 0, qRound(Compared * Case.Scale), qRound(Bar.height() * Case.Scale));
    ASSERT_GE(Picture.width(), Expected.width());
    const std::vector<bool> Want = InkColumns(Expected);
    const std::vector<bool> Have = InkColumns(Picture.copy(0, 0, Expected.width(), Expected.height()));
    // The captions where the window has them, within a pixel of scaling and
    // anti-aliasing, and nothing where it has none.
    const auto Near = [](const std::vector<bool>& Ink, std::size_t X) {
      return Ink[X] || (X > 0 && Ink[X - 1]) || (X + 1 < Ink.size() && Ink[X + 1]);
    };
    int Differing = 0, Captions = 0;
    for (std::size_t X = 0; X < Want.size(); ++X) {
      Captions += Want[X];
      Differing += (Want[X] && !Near(Have, X)) || (Have[X] && !Near(Want, X));
    }
    ASSERT_GT(Captions, 0);
    EXPECT_LE(Differing, Captions / 10)
        << Differing << " of " << Want.size()
        << " columns differ: make the pictures again (scripts/screenshot*.sh)";
  }
}

}  // namespace
