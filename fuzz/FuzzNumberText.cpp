// The number text forms under both decimal separators: any text that reads
// as a number writes a text that reads back and writes the same; any double
// (from the input's first eight bytes) writes a text that reads back to a
// text-for-text equal writing; refusals give whole, valid UTF-8 messages.
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace {

// Written reads back, and writing what was read gives the written text again.
void CheckWriting(double Value, char Separator) {
  if (!std::isfinite(Value)) return;
  const std::string Written = FloatToStr(Value, Separator);
  double Read = 0;
  try {
    Read = StrToFloat(Written, Separator);
  } catch (const Exception&) {
    Finding("a written real does not read back", Written);
  }
  if (FloatToStr(Read, Separator) != Written) Finding("a real read back writes differently", Written);
}

void CheckReading(std::string_view Text, char Separator) {
  try {
    CheckWriting(StrToFloat(Text, Separator), Separator);
  } catch (const Exception& Error) {
    CheckMessage(Error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  for (const char Separator : {'.', ','}) {
    CheckReading(Text, Separator);
    if (Size >= sizeof(double)) {
      double Value = 0;
      std::memcpy(&Value, Data, sizeof Value);
      CheckWriting(Value, Separator);
    }
  }
  try {
    const int Value = StrToInt(Text);
    if (StrToInt(IntToStr(Value)) != Value) Finding("an integer does not read back", Text);
  } catch (const Exception& Error) {
    CheckMessage(Error);
  }
  return 0;
}
