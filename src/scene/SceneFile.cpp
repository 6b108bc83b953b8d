#include "scene/SceneFile.h"

#include "platform/qt/TextFile.h"

namespace {

bool StartsWith(const std::string& Text, const char* Prefix, std::size_t Length) {
  return Text.compare(0, Length, Prefix, Length) == 0;
}

}  // namespace

std::string ReadSceneFile(const QString& FileName) {
  std::string Text = ReadWholeFile(FileName, kMaxSceneFileBytes);
  // A UTF-16 text: by its byte order mark, or a record's "%" beside a NUL.
  if (StartsWith(Text, "\xFF\xFE", 2) || StartsWith(Text, "\xFE\xFF", 2) || StartsWith(Text, "%\0", 2) ||
      StartsWith(Text, "\0%", 2))
    FailOnFile(FileName, "sa nedá načítať",
               "je v kódovaní UTF-16, scéna sa číta ako 8-bitový text (uložte ho ako UTF-8)");
  // The line breaks go and a Ctrl+Z ends the text; done in place, so that
  // the file's content is held only once.
  const std::size_t Start = StartsWith(Text, "\xEF\xBB\xBF", 3) ? 3 : 0;
  std::size_t Out = 0;
  for (std::size_t In = Start; In < Text.size(); ++In) {
    const char Byte = Text[In];
    if (Byte == 26) break;
    if (Byte == 13 || Byte == 10) continue;
    Text[Out++] = Byte;
  }
  Text.resize(Out);
  return Text;
}

void WriteSceneFile(const QString& FileName, const std::string& Text) {
  // The text and its line end, written one after the other: a scene text
  // can be megabytes, not worth copying for two bytes.
  WriteWholeFile(FileName, {Text, "\r\n"});
}
