#pragma once
// Counts in the messages: the noun agrees with the number as Slovak has it,
// "1 vrchol", "2 vrcholy" (2 to 4), "5 vrcholov" (0, 5 and more, and every
// number of several digits that is not 2 to 4, such as 21 or 102).
#include <string>
#include <vector>

struct TSlovakNoun {
  const char* One;   // 1
  const char* Few;   // 2, 3, 4
  const char* Many;  // 0, 5 and more
};

// The nouns the messages count.
inline constexpr TSlovakNoun NounVertex{"vrchol", "vrcholy", "vrcholov"};
inline constexpr TSlovakNoun NounCharacter{"znak", "znaky", "znakov"};
inline constexpr TSlovakNoun NounByte{"bajt", "bajty", "bajtov"};
inline constexpr TSlovakNoun NounStep{"krok", "kroky", "krokov"};
inline constexpr TSlovakNoun NounPixel{"pixel", "pixely", "pixelov"};
inline constexpr TSlovakNoun NounFile{"súbor", "súbory", "súborov"};
inline constexpr TSlovakNoun NounFrame{"snímka", "snímky", "snímok"};

// The form of Noun after Count (the sign does not matter).
const char* NounForm(long long Count, const TSlovakNoun& Noun);

// Count in digits, a space and its noun: "2 vrcholy".
std::string CountOf(long long Count, const TSlovakNoun& Noun);

// The words as a sentence lists them: "a, b alebo c" (Last " ani " after a
// "nie je"); one word alone, as it is.
std::string WordList(const std::vector<std::string>& Words, const char* Last = " alebo ");
