#pragma once
// The headless tool run in-process with a user's arguments, in a fixture
// with a folder of its own for the files the tool reads and writes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "tool/SimTool.h"

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

inline TRun RunTool(const std::vector<std::string>& Arguments) {
  std::ostringstream Out, Err;
  const int Status = RunSimTool(Arguments, Out, Err);
  return {Status, Out.str(), Err.str()};
}

class TToolTest : public testing::Test {
 protected:
  // A file in the test's own folder with exactly these bytes.
  std::string File(const std::string& Name, const std::string& Bytes) {
    const QString Path = Folder.filePath(QString::fromStdString(Name));
    QFile Out(Path);
    EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Bytes.data(), qint64(Bytes.size()));
    return Path.toStdString();
  }
  std::string Path(const std::string& Name) const {
    return Folder.filePath(QString::fromStdString(Name)).toStdString();
  }
  // The bytes of a file of the folder, or "<missing>".
  std::string Read(const std::string& Name) const {
    QFile In(QString::fromStdString(Path(Name)));
    if (!In.open(QIODevice::ReadOnly)) return "<missing>";
    return In.readAll().toStdString();
  }

  static TRun Run(const std::vector<std::string>& Arguments) { return RunTool(Arguments); }

  QTemporaryDir Folder;
};
