// Test entry with a GUI application object, which fonts and images need.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "PrivateRuntimeDir.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const TPrivateRuntimeDir RuntimeDir;
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
