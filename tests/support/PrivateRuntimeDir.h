#pragma once
// Qt asks for the user's runtime folder (XDG_RUNTIME_DIR) when it starts and
// warns on every start where none is set, as under the test runner and the
// build's test discovery. A test program that starts Qt makes a private one
// of its own (readable by the user alone), kept for as long as it runs.
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

class TPrivateRuntimeDir {
 public:
  TPrivateRuntimeDir() {
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && FDir.isValid())
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FDir.path()));
  }

 private:
  QTemporaryDir FDir;
};
