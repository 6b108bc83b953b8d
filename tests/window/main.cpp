// Test entry for the window: a real application object on the offscreen
// platform unless another one is chosen.
#include <gtest/gtest.h>

#include "PrivateRuntimeDir.h"
#include "platform/widgets/GuardedApplication.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const TPrivateRuntimeDir RuntimeDir;
  TGuardedApplication Application(argc, argv);
  Application.setApplicationDisplayName(QStringLiteral("Mass spring system"));
  // Windows closed by the tests must not end the application's event loops.
  Application.setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
