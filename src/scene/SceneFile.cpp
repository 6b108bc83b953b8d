#include "scene/SceneFile.h"

#include <cerrno>
#include <new>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/qt/SystemErrorText.h"

namespace {

bool StartsWith(const std::string& Text, const char* Prefix, std::size_t Length) {
  return Text.compare(0, Length, Prefix, Length) == 0;
}

const char* const LoadFailed = "sa nedá načítať";
const char* const WriteFailed = "sa nedá zapísať";

}  // namespace

namespace {

// A UTF-16 text: by its byte order mark, or a record's "%" beside a NUL.
bool IsUtf16(const std::string& Text) {
  return StartsWith(Text, "\xFF\xFE", 2) || StartsWith(Text, "\xFE\xFF", 2) || StartsWith(Text, "%\0", 2) ||
         StartsWith(Text, "\0%", 2);
}

const char* const Utf16Refused = "je v kódovaní UTF-16, scéna sa číta ako 8-bitový text (uložte ho ako UTF-8)";

// The line breaks go and a Ctrl+Z ends the text; done in place, so that
// the content is held only once.
void Clean(std::string& Text) {
  const std::size_t Start = StartsWith(Text, "\xEF\xBB\xBF", 3) ? 3 : 0;
  std::size_t Out = 0;
  for (std::size_t In = Start; In < Text.size(); ++In) {
    const char Byte = Text[In];
    if (Byte == 26) break;
    if (Byte == 13 || Byte == 10) continue;
    Text[Out++] = Byte;
  }
  Text.resize(Out);
}

}  // namespace

std::string ReadSceneFile(const QString& FileName, TProgress* Progress) {
  std::string Text = ReadWholeFile(FileName, kMaxSceneFileBytes, Progress);
  if (IsUtf16(Text)) FailOnFile(FileName, LoadFailed, Utf16Refused);
  Clean(Text);
  return Text;
}

std::string SceneTextOf(std::string Bytes, const std::string& Source) {
  if (IsUtf16(Bytes)) throw EInOutError(Source + " " + LoadFailed + ": " + Utf16Refused + ".");
  Clean(Bytes);
  return Bytes;
}

namespace {

// What Read gives; a text that does not read, or memory running out, named
// with the file.
template <typename TRead>
auto ReadOfFile(const QString& FileName, TRead Read) -> decltype(Read()) {
  try {
    return Read();
  } catch (const ESceneTextError& Error) {
    // A file whose very first record does not read is not a scene's at all
    // (a picture, some other text): said first, the detail after.
    throw ESceneTextError("Súbor „" + FileNameText(FileName) + "“ " +
                              (Error.FirstRecord ? "nie je súbor scény" : LoadFailed) + ". " +
                              Error.Message(),
                          Error.FirstRecord, Error.OtherSeparator);
  } catch (const EConvertError& Error) {
    throw EConvertError("Súbor „" + FileNameText(FileName) + "“ " + LoadFailed + ". " + Error.Message());
  } catch (const std::bad_alloc&) {
    FailOnFile(FileName, LoadFailed, SystemErrorText(ENOMEM));
  }
}

}  // namespace

std::vector<TParticles> ReadSceneText(const std::string& Text, const QString& FileName,
                                      TMassSpring::TTextPlace Place, TProgress* Progress, char Separator) {
  return ReadOfFile(FileName, [&] { return TMassSpring::ReadText(Text, Place, Progress, Separator); });
}

TMassSpring::TSceneText ReadSceneTextOfEitherModel(const std::string& Text, const QString& FileName,
                                                   TMassSpring::TTextPlace Place, TProgress* Progress,
                                                   char Separator) {
  return ReadOfFile(FileName, [&] { return TMassSpring::ReadScene(Text, Place, Progress, Separator); });
}

void WriteSceneFile(const QString& FileName, const std::string& Text, TReadOnlyFiles ReadOnly) {
  const std::int64_t Bytes = std::int64_t(Text.size()) + 2;
  if (Bytes > kMaxSceneFileBytes)
    FailOnFile(FileName, WriteFailed,
               "súbor by mal " + CountText(Bytes) + " bajtov, načíta sa najviac " +
                   CountText(kMaxSceneFileBytes) + " bajtov");
  // The text and its line end, written one after the other: a scene text
  // can be megabytes, not worth copying for two bytes.
  WriteWholeFile(FileName, {Text, "\r\n"}, ReadOnly);
}

void WriteSceneFile(const QString& FileName, const TMassSpring& Scene, TReadOnlyFiles ReadOnly) {
  const TMassSpring::TTextPlace Size = Scene.End();
  if (Size.Vertices > kMaxSceneVertices)
    FailOnFile(FileName, WriteFailed,
               "scéna má " + CountText(Size.Vertices) + " vrcholov, načíta sa najviac " +
                   CountText(kMaxSceneVertices));
  if (Size.SpringEntries > kMaxSceneSpringEntries)
    FailOnFile(FileName, WriteFailed,
               "scéna má " + CountText(Size.SpringEntries) + " záznamov pružín, načíta sa najviac " +
                   CountText(kMaxSceneSpringEntries));
  WriteSceneFile(FileName, Scene.SaveToText(), ReadOnly);
}
