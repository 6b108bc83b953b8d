#pragma once
// A scratch folder for scene file tests, with helpers that put and get exact
// bytes and check that a failure names the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/Exceptions.h"

class TextFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  static void Put(const QString& FileName, const std::string& Bytes) {
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    ASSERT_EQ(File.write(Bytes.data(), qint64(Bytes.size())), qint64(Bytes.size()));
  }
  static std::string Get(const QString& FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly)) return "<missing>";
    return File.readAll().toStdString();
  }
  QStringList Entries() const {
    return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  // The message of the EInOutError that Action raises.
  template <class F>
  static std::string ErrorOf(F Action) {
    try {
      Action();
    } catch (const EInOutError& E) {
      return E.Message();
    }
    ADD_FAILURE() << "no EInOutError";
    return {};
  }
  // The message names the file and what failed, then gives a reason.
  static void ExpectNamesFile(const std::string& Message, const QString& FileName, const std::string& What) {
    const std::string Head =
        "Súbor „" + QDir::toNativeSeparators(FileName).toStdString() + "“ " + What + ": ";
    EXPECT_EQ(Message.substr(0, Head.size()), Head) << Message;
    EXPECT_GT(Message.size(), Head.size()) << "no reason: " << Message;
  }

  QTemporaryDir Dir;
};
