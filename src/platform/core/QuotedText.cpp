#include "platform/core/QuotedText.h"

#include "platform/core/SlovakCount.h"

namespace {

constexpr std::size_t kShownBytes = 40;

// The length of the valid UTF-8 letter that starts at Text[At], or 0 when
// the bytes there are not one.
std::size_t LetterLength(std::string_view Text, std::size_t At) {
  const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[At + I]); };
  const auto Follows = [&](std::size_t I, unsigned char Low, unsigned char High) {
    return At + I < Text.size() && Byte(I) >= Low && Byte(I) <= High;
  };
  const unsigned char Lead = Byte(0);
  if (Lead < 0x80) return 1;
  if (Lead >= 0xC2 && Lead <= 0xDF) return Follows(1, 0x80, 0xBF) ? 2 : 0;
  if (Lead >= 0xE0 && Lead <= 0xEF) {
    const unsigned char Low = Lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char High = Lead == 0xED ? 0x9F : 0xBF;
    return Follows(1, Low, High) && Follows(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (Lead >= 0xF0 && Lead <= 0xF4) {
    const unsigned char Low = Lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char High = Lead == 0xF4 ? 0x8F : 0xBF;
    return Follows(1, Low, High) && Follows(2, 0x80, 0xBF) && Follows(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

void AppendEscaped(std::string& Out, unsigned char Byte) {
  static const char Hex[] = "0123456789ABCDEF";
  Out += "\\x";
  Out += Hex[Byte >> 4];
  Out += Hex[Byte & 15];
}

// Text with every byte visible, appended to Out.
void AppendVisible(std::string& Out, std::string_view Text) {
  for (std::size_t I = 0; I < Text.size();) {
    const unsigned char Byte = static_cast<unsigned char>(Text[I]);
    const std::size_t Length = LetterLength(Text, I);
    const std::size_t Step = Length == 0 ? 1 : Length;  // a byte that starts no letter stands alone
    // C1 control characters (U+0080 to U+009F) are escaped byte by byte too.
    const bool Control = Byte < 0x20 || Byte == 0x7F ||
                         (Byte == 0xC2 && Length == 2 && static_cast<unsigned char>(Text[I + 1]) < 0xA0);
    if (Length == 0 || Control) {
      for (std::size_t K = 0; K < Step; ++K) AppendEscaped(Out, static_cast<unsigned char>(Text[I + K]));
    } else {
      if (Byte == '\\') Out += '\\';
      Out.append(Text.substr(I, Length));
    }
    I += Step;
  }
}

}  // namespace

std::string QuotedText(std::string_view Text) {
  std::size_t Shown = Text.size();
  if (Shown > kShownBytes) {
    Shown = kShownBytes;
    // Not inside a UTF-8 letter.
    while (Shown > 0 && (static_cast<unsigned char>(Text[Shown]) & 0xC0) == 0x80) --Shown;
  }
  std::string Out = "„";
  AppendVisible(Out, Text.substr(0, Shown));
  if (Shown < Text.size()) return Out + "…“ (" + CountOf((long long)Text.size(), NounCharacter) + ")";
  return Out + "“";
}

std::string VisibleText(std::string_view Text) {
  std::string Out;
  AppendVisible(Out, Text);
  return Out;
}
