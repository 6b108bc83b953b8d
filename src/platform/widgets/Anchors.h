#pragma once
// Anchors: each control keeps its distance to the chosen edges of its parent
// while the parent is resized, as laid out at the parent's design size.
//
// - Left and right: the control keeps both distances and stretches.
// - Right only: it keeps its width and its distance to the right edge.
// - Left only: it stays where it is.
// - Neither: it keeps its width and its centre at the same fraction of the
//   parent's width.
// The same holds for top and bottom.
//
// The helper is the parent's layout, so the controls have their new places
// before the parent's own resize handler runs.
#include <QFlags>
#include <QLayout>
#include <QRect>
#include <QSize>
#include <vector>

enum class TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

constexpr TAnchors akLeftTop = TAnchors(TAnchorKind::akLeft) | TAnchorKind::akTop;

// Where a control with the given design rectangle and anchors goes when its
// parent, designed at DesignSize, has the size Size.
QRect AnchoredRect(const QRect& Design, TAnchors Anchors, const QSize& DesignSize, const QSize& Size);

class TAnchorLayout : public QLayout {
 public:
  // Becomes Parent's layout; the controls' places are given for a parent of
  // DesignSize.
  TAnchorLayout(QWidget* Parent, const QSize& DesignSize);
  ~TAnchorLayout() override;

  // Places Control, a child of the parent, at Design (parent coordinates at
  // the design size) and keeps it anchored from now on.
  void Add(QWidget* Control, const QRect& Design, TAnchors Anchors = akLeftTop);

  // Changes the design rectangle of a control given to Add (to widen it to
  // fit its text, say) and places it anew; other widgets are ignored.
  void SetDesignRect(QWidget* Control, const QRect& Design);
  QRect DesignRect(const QWidget* Control) const;

  QSize DesignSize() const { return FDesignSize; }

  void addItem(QLayoutItem* Item) override;
  int count() const override;
  QLayoutItem* itemAt(int Index) const override;
  QLayoutItem* takeAt(int Index) override;
  void setGeometry(const QRect& Rect) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;

 private:
  struct TEntry {
    QLayoutItem* Item;
    QRect Design;
    TAnchors Anchors;
  };
  // Index of Control's entry, or -1.
  int Find(const QWidget* Control) const;

  QSize FDesignSize;
  std::vector<TEntry> FEntries;
};
