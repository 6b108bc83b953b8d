#pragma once
// A field of the inspector that shows a value rounded for reading (six
// significant digits, ReadableText) and, while it has the focus, the exact
// shortest text that reads back as the same double, to be edited; the
// exact text is also its tool tip. A field left as it was shown is
// unchanged, so that Return in it edits nothing.
#include <QLineEdit>
#include <QStyledItemDelegate>

class TValueField : public QLineEdit {
 public:
  explicit TValueField(QWidget* Parent = nullptr);

  // The value the field shows; a field with the focus is left as it is.
  void SetValue(double Value);
  // Empties the field (no value), unless it has the focus.
  void SetNoValue();
  // Whether the text differs from the value's shown or exact form.
  bool Changed() const;

 protected:
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

 private:
  QString FReadable, FExact;
};

// The value's two texts for a table cell: the readable one as the cell's
// text and the exact one under ExactRole, which the editor starts with.
QString ReadableValue(double Value);
QString ExactValue(double Value);
constexpr int ExactRole = Qt::UserRole + 1;

// Edits a cell from its exact text, and leaves a cell whose text was not
// changed as it is, so that no edit is made of it.
class TExactCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
};
