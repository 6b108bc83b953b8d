/*
 * Appends fields to one growing string, where Begin puts the separator before every field of a row
 * but its first.
 */
#include "platform/core/CsvText.h"

#include <charconv>
#include <cmath>
#include <utility>

TCsvStyle CsvStyleFor(char DecimalSeparator) {
  return DecimalSeparator == ',' ? TCsvStyle::Comma : TCsvStyle::Point;
}

TCsvWriter::TCsvWriter(TCsvStyle Style)
    : FSeparator(Style == TCsvStyle::Comma ? ';' : ','), FDecimal(Style == TCsvStyle::Comma ? ',' : '.') {}

void TCsvWriter::Text(std::string_view Field) {
  Begin();
  FRows += Field;
}

void TCsvWriter::Number(double Value) {
  Begin();
  // Begin has already run, so the empty field still holds its column.
  if (std::isnan(Value)) return;
  char Digits[32];
  char* const End = std::to_chars(Digits, Digits + sizeof Digits, Value).ptr;
  if (FDecimal != '.')
    for (char* C = Digits; C != End; ++C)
      if (*C == '.') *C = FDecimal;
  FRows.append(Digits, End);
}

void TCsvWriter::Integer(long long Value) {
  Begin();
  char Digits[24];
  FRows.append(Digits, std::to_chars(Digits, Digits + sizeof Digits, Value).ptr);
}

void TCsvWriter::EndRow() {
  FRows += '\n';
  FInRow = false;
}

std::string TCsvWriter::Take() {
  std::string Rows = std::move(FRows);
  // A moved-from string has unspecified contents; FInRow stays, so a row taken midway goes on with
  // a separator.
  FRows.clear();
  return Rows;
}
