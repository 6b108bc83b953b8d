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

std::string ReadSceneFile(const QString& FileName, TProgress* Progress) {
  std::string Text = ReadWholeFile(FileName, kMaxSceneFileBytes, Progress);
  // A UTF-16 text: by its byte order mark, or a record's "%" beside a NUL.
  if (StartsWith(Text, "\xFF\xFE", 2) || StartsWith(Text, "\xFE\xFF", 2) || StartsWith(Text, "%\0", 2) ||
      StartsWith(Text, "\0%", 2))
    FailOnFile(FileName, LoadFailed,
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

std::vector<TParticles> ReadSceneText(const std::string& Text, const QString& FileName,
                                      TMassSpring::TTextPlace Place, TProgress* Progress, char Separator) {
  try {
    return TMassSpring::ReadText(Text, Place, Progress, Separator);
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
