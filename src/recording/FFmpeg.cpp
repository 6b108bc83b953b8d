/*
 * Opens FFmpeg's shared libraries at run time and fills one table of function pointers from them.
 * LoadFFmpeg runs Load once per process, and Load reports failure only through LoadProblem. An
 * empty text therefore means a complete table, and a failed load is not tried again.
 */
#include "recording/FFmpeg.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// With LIBAVUTIL_VERSION_MAJOR at 58, the avutil entry becomes "libavutil.so.58".
#define MASSSPRING_LIBRARY(Name, Major) "lib" Name ".so." AV_STRINGIFY(Major)
const char* const Libraries[] = {MASSSPRING_LIBRARY("avutil", LIBAVUTIL_VERSION_MAJOR),
                                 MASSSPRING_LIBRARY("swscale", LIBSWSCALE_VERSION_MAJOR),
                                 MASSSPRING_LIBRARY("avcodec", LIBAVCODEC_VERSION_MAJOR),
                                 MASSSPRING_LIBRARY("avformat", LIBAVFORMAT_VERSION_MAJOR)};
#undef MASSSPRING_LIBRARY

TFFmpeg Loaded;
std::string LoadProblem;

void Load() {
  void* Handles[std::size(Libraries)] = {};
  for (std::size_t I = 0; I < std::size(Libraries); ++I) {
    Handles[I] = ::dlopen(Libraries[I], RTLD_NOW | RTLD_LOCAL);
    if (Handles[I] == nullptr) {
      LoadProblem = ::dlerror();
      return;
    }
  }
  // Each function from the library that has it.
  const auto Find = [&](const char* Name) -> void* {
    for (void* Handle : Handles)
      if (void* Found = ::dlsym(Handle, Name)) return Found;
    // The remaining names are still looked up after a miss, so the text ends up naming the last
    // missing function.
    LoadProblem = std::string("funkcia ") + Name + " chýba";
    return nullptr;
  };
#define MASSSPRING_FFMPEG_FIND(Name) Loaded.Name = reinterpret_cast<decltype(&::Name)>(Find(#Name));
  MASSSPRING_FFMPEG_FUNCTIONS(MASSSPRING_FFMPEG_FIND)
#undef MASSSPRING_FFMPEG_FIND
}

}  // namespace

const TFFmpeg* LoadFFmpeg(std::string* Problem) {
  static std::once_flag Once;
  std::call_once(Once, Load);
  if (Problem != nullptr) *Problem = LoadProblem;
  return LoadProblem.empty() ? &Loaded : nullptr;
}
