#pragma once
// A scratch folder for the tests of reading and writing files, with helpers
// that put and get exact bytes and check that a failure names the file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <string>

#include "HostileFiles.h"
#include "platform/core/Exceptions.h"

class TFileFolderTest : public testing::Test {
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
  QStringList Entries() const { return EntriesOf(Dir.path()); }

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
  // The message of the EInOutError that Action raises while the process may
  // write files of at most Bytes bytes: the limit stops a write for any
  // user, root included.
  template <class F>
  static std::string ErrorUnderSizeLimit(rlim_t Bytes, F Action) {
    rlimit Saved{};
    if (getrlimit(RLIMIT_FSIZE, &Saved) != 0) {
      ADD_FAILURE() << "getrlimit";
      return {};
    }
    rlimit Small = Saved;
    Small.rlim_cur = Bytes;
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::string Message;
    if (setrlimit(RLIMIT_FSIZE, &Small) == 0)
      Message = ErrorOf(Action);
    else
      ADD_FAILURE() << "setrlimit";
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
    return Message;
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
