#pragma once
// Rows of numbers as CSV, in one of two styles: with a decimal point and
// commas between the fields (RFC 4180, as data tools read it), or with a
// decimal comma and semicolons (as a spreadsheet set up for Slovak reads
// it: every cell a number). Numbers are in the shortest form that reads back
// to the same double; every row ends with "\n". The plot's CSV and the
// tool's trace are both written with it.
#include <string>
#include <string_view>

enum class TCsvStyle { Point, Comma };

// The style a user's decimal separator suggests: Comma for ',', else Point.
TCsvStyle CsvStyleFor(char DecimalSeparator);

class TCsvWriter {
 public:
  explicit TCsvWriter(TCsvStyle Style = TCsvStyle::Point);

  // A field as it stands (a header's name; it holds no separator).
  void Text(std::string_view Field);
  // A number; not a number (NaN) leaves the field empty.
  void Number(double Value);
  void Integer(long long Value);
  void Empty() { Text({}); }
  // Ends the row.
  void EndRow();

  // The rows so far; a caller that streams them takes them away with Take
  // (or clears them) when they have grown enough.
  const std::string& Rows() const { return FRows; }
  std::string Take();
  void Clear() { FRows.clear(); }

  char Separator() const { return FSeparator; }

 private:
  void Begin() {
    if (FInRow) FRows += FSeparator;
    FInRow = true;
  }

  char FSeparator;
  char FDecimal;
  bool FInRow = false;
  std::string FRows;
};
