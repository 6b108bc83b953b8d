/*
 * CountOf joins the digits to the form NounForm picks; negatives are compared directly, not
 * negated, so the lowest long long cannot overflow.
 */
#include "platform/core/SlovakCount.h"

const char* NounForm(long long Count, const TSlovakNoun& Noun) {
  if (Count == 1 || Count == -1) return Noun.One;
  if ((Count >= 2 && Count <= 4) || (Count >= -4 && Count <= -2)) return Noun.Few;
  return Noun.Many;
}

std::string CountOf(long long Count, const TSlovakNoun& Noun) {
  return std::to_string(Count) + " " + NounForm(Count, Noun);
}
