/*
 * Computes where controls go from their design rectangles, one axis at a time, and applies the
 * result to a parent's children as its layout. AnchoredRect depends on its arguments alone;
 * TAnchorLayout keeps an entry per item with its design rectangle and anchors, and passes these to
 * AnchoredRect on each layout pass. Places are worked out from the design and not from the
 * previous place, so rounding does not build up over many resizes. SetDesignRect works on entries
 * already held, so Add has to come first.
 */
#include "platform/widgets/Anchors.h"

#include <QWidget>
#include <QWidgetItem>

namespace {

// One axis: start and length of the control for a parent of length Size.
void AnchorAxis(int DesignStart, int DesignLength, int DesignSize, int Size, bool Near, bool Far, int& Start,
                int& Length) {
  // With a design size of 200, a control at 150 of length 40 has 10 left to the far edge. At size
  // 300, both anchors give start 150 and length 140, the far one alone gives start 250, and
  // neither gives start 235 (centre 170 * 300 / 200 = 255, less 20).
  const int FarDistance = DesignSize - (DesignStart + DesignLength);
  Length = DesignLength;
  if (Near && Far) {
    Start = DesignStart;
    // A parent too small for both distances gives length 0 instead of a negative one.
    Length = qMax(0, Size - DesignStart - FarDistance);
  } else if (Far) {
    Start = Size - FarDistance - DesignLength;
  } else if (Near) {
    Start = DesignStart;
  } else {
    // The centre keeps its fraction of the parent's length.
    const double Centre = DesignSize > 0 ? (DesignStart + DesignLength / 2.0) * Size / DesignSize : 0.0;
    Start = qRound(Centre - DesignLength / 2.0);
  }
}

}  // namespace

QRect AnchoredRect(const QRect& Design, TAnchors Anchors, const QSize& DesignSize, const QSize& Size) {
  int X = 0, Width = 0, Y = 0, Height = 0;
  AnchorAxis(Design.x(), Design.width(), DesignSize.width(), Size.width(),
             Anchors.testFlag(TAnchorKind::akLeft), Anchors.testFlag(TAnchorKind::akRight), X, Width);
  AnchorAxis(Design.y(), Design.height(), DesignSize.height(), Size.height(),
             Anchors.testFlag(TAnchorKind::akTop), Anchors.testFlag(TAnchorKind::akBottom), Y, Height);
  return QRect(X, Y, Width, Height);
}

TAnchorLayout::TAnchorLayout(QWidget* Parent, const QSize& DesignSize)
    : QLayout(Parent), FDesignSize(DesignSize) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

TAnchorLayout::~TAnchorLayout() {
  // Deleting a QWidgetItem leaves its widget alive; the controls belong to the parent widget.
  for (const TEntry& Entry : FEntries) delete Entry.Item;
}

void TAnchorLayout::Add(QWidget* Control, const QRect& Design, TAnchors Anchors) {
  addChildWidget(Control);
  FEntries.push_back(TEntry{new QWidgetItem(Control), Design, Anchors});
  Control->setGeometry(Design);
  // Design fits only the design size; the layout pass asked for here moves the control to its
  // place at the present size.
  invalidate();
}

int TAnchorLayout::Find(const QWidget* Control) const {
  for (std::size_t I = 0; I < FEntries.size(); ++I)
    if (FEntries[I].Item->widget() == Control) return int(I);
  return -1;
}

void TAnchorLayout::SetDesignRect(QWidget* Control, const QRect& Design) {
  const int Index = Find(Control);
  if (Index < 0) return;
  TEntry& Entry = FEntries[std::size_t(Index)];
  Entry.Design = Design;
  Control->setGeometry(AnchoredRect(Design, Entry.Anchors, FDesignSize,
                                    parentWidget() ? parentWidget()->size() : FDesignSize));
}

QRect TAnchorLayout::DesignRect(const QWidget* Control) const {
  const int Index = Find(Control);
  return Index < 0 ? QRect() : FEntries[std::size_t(Index)].Design;
}

void TAnchorLayout::addItem(QLayoutItem* Item) {
  // Items come only through Add, which knows their place; anything else is
  // kept at the top left with its size hint.
  FEntries.push_back(TEntry{Item, QRect(QPoint(0, 0), Item->sizeHint()), akLeftTop});
}

int TAnchorLayout::count() const { return int(FEntries.size()); }

QLayoutItem* TAnchorLayout::itemAt(int Index) const {
  return Index >= 0 && Index < count() ? FEntries[std::size_t(Index)].Item : nullptr;
}

QLayoutItem* TAnchorLayout::takeAt(int Index) {
  if (Index < 0 || Index >= count()) return nullptr;
  QLayoutItem* Item = FEntries[std::size_t(Index)].Item;
  // The caller now owns the item, and later entries move down by one index.
  FEntries.erase(FEntries.begin() + Index);
  return Item;
}

void TAnchorLayout::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  // The places are relative to the whole parent, as designed, whatever
  // margins the parent's style asks for.
  const QSize Size = parentWidget() ? parentWidget()->size() : Rect.size();
  for (const TEntry& Entry : FEntries)
    if (QWidget* Control = Entry.Item->widget())
      Control->setGeometry(AnchoredRect(Entry.Design, Entry.Anchors, FDesignSize, Size));
}

QSize TAnchorLayout::sizeHint() const { return FDesignSize; }

QSize TAnchorLayout::minimumSize() const { return QSize(0, 0); }
