/*
 * Builds message text: a noun form chosen by count, and words joined into lists.
 */
#include "platform/core/SlovakCount.h"

const char* NounForm(long long Count, const TSlovakNoun& Noun) {
  if (Count == 1 || Count == -1) return Noun.One;
  // Testing both signs avoids negating the lowest long long, which would overflow.
  if ((Count >= 2 && Count <= 4) || (Count >= -4 && Count <= -2)) return Noun.Few;
  return Noun.Many;
}

std::string CountOf(long long Count, const TSlovakNoun& Noun) {
  return std::to_string(Count) + " " + NounForm(Count, Noun);
}

std::string WordList(const std::vector<std::string>& Words, const char* Last) {
  std::string List;
  for (std::size_t I = 0; I < Words.size(); ++I) {
    // Last goes before the final word: two words get no comma.
    if (I > 0) List += I + 1 == Words.size() ? Last : ", ";
    List += Words[I];
  }
  return List;
}
