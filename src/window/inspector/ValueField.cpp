/*
 * Keeps two texts for one number and swaps them in a line edit as the focus comes and goes.
 * SetValue makes both texts while the field is without the focus, and the two focus handlers swap
 * them only if Changed finds nothing typed. The cell delegate makes a similar comparison with the
 * exact text held in the cell.
 */
#include "window/inspector/ValueField.h"

#include "platform/core/NumberText.h"
#include "platform/core/ShownNumber.h"

QString ReadableValue(double Value) {
  return QString::fromStdString(ReadableText(Value, FormatSettings.DecimalSeparator));
}

QString ExactValue(double Value) {
  return QString::fromStdString(ShortestText(Value, FormatSettings.DecimalSeparator));
}

TValueField::TValueField(QWidget* Parent) : QLineEdit(Parent) {}

void TValueField::SetValue(double Value) {
  // A field with the focus keeps what it shows: it may be typed in, and
  // Return in it compares with what was shown.
  if (hasFocus()) return;
  FReadable = ReadableValue(Value), FExact = ExactValue(Value);
  setToolTip(QStringLiteral("Presná hodnota: ") + FExact);
  if (text() != FReadable) {
    setText(FReadable);
    setCursorPosition(0);  // the first digits show
  }
}

void TValueField::SetNoValue() {
  if (hasFocus()) return;
  FReadable.clear(), FExact.clear();
  setToolTip(QString());
  clear();
}

// For one third, both 0.333333 and the long exact text count as unchanged, with or without spaces
// around them, while 0.33 is a change. After SetNoValue both forms are empty, so an empty field is
// unchanged too.
bool TValueField::Changed() const {
  const QString Text = text().trimmed();
  return Text != FReadable && Text != FExact;
}

void TValueField::focusInEvent(QFocusEvent* Event) {
  // Swapped before the base handler, which selects the whole text when Tab brings the focus; a
  // later setText would lose that selection.
  if (!Changed() && text() != FExact) setText(FExact);
  QLineEdit::focusInEvent(Event);
}

void TValueField::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  // A typed text that matches neither form stays after the focus leaves, until the next SetValue
  // or SetNoValue replaces it.
  if (!Changed() && text() != FReadable) {
    setText(FReadable);
    setCursorPosition(0);
  }
}

void TExactCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
  auto* Line = qobject_cast<QLineEdit*>(Editor);
  const QVariant Exact = Index.data(ExactRole);
  if (Line != nullptr && Exact.isValid())
    Line->setText(Exact.toString());
  else
    QStyledItemDelegate::setEditorData(Editor, Index);
}

void TExactCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const {
  auto* Line = qobject_cast<QLineEdit*>(Editor);
  if (Line != nullptr && Line->text().trimmed() == Index.data(ExactRole).toString()) return;
  QStyledItemDelegate::setModelData(Editor, Model, Index);
}
