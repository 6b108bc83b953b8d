#pragma once
// What the harnesses share: how a finding is reported, and the check that a
// refusal's message is fit to be shown.
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"

// Reports a finding, with the text it is about when there is one, and stops.
[[noreturn]] inline void Finding(const char* What, std::string_view Text = {}) {
  if (Text.empty())
    std::fprintf(stderr, "finding: %s\n", What);
  else
    std::fprintf(stderr, "finding: %s: \"%.*s\"\n", What, int(Text.size()), Text.data());
  std::abort();
}

// A message fit to be shown: no NUL inside, valid UTF-8.
inline void CheckMessage(const Exception& Error) {
  const std::string Message = Error.Message();
  if (Message.size() != std::strlen(Error.what())) Finding("a message is cut by a NUL", Message);
  if (QString::fromUtf8(Message.data(), qsizetype(Message.size())).toStdString() != Message)
    Finding("a message is not valid UTF-8", Message);
}
