/*
 * Reads and writes scene texts whole through Qt, turning a failed open, read, write or commit into
 * one exception built by Fail.
 */
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Exceptions.h"

namespace {

[[noreturn]] void Fail(const QString& FileName, const char* What, const QString& Reason) {
  throw EInOutError("Súbor „" + QDir::toNativeSeparators(FileName).toStdString() + "“ " + What + ": " +
                    Reason.toStdString());
}

}  // namespace

std::string ReadSceneFile(const QString& FileName) {
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) Fail(FileName, "sa nedá otvoriť", File.errorString());
  const QByteArray Bytes = File.readAll();
  // readAll() returns whatever it got before an error, so without this check a partial read would
  // pass as a shorter scene.
  if (File.error() != QFileDevice::NoError) Fail(FileName, "sa nedá prečítať", File.errorString());
  std::string Text;
  Text.reserve(std::size_t(Bytes.size()));
  for (const char Byte : Bytes) {
    if (Byte == 26) break;
    // Lines join with nothing between them: "1 2", CR, LF, "3" gives "1 23".
    if (Byte == 13 || Byte == 10) continue;
    Text += Byte;
  }
  return Text;
}

void WriteSceneFile(const QString& FileName, const std::string& Text) {
  QSaveFile File(FileName);
  if (!File.open(QIODevice::WriteOnly)) Fail(FileName, "sa nedá zapísať", File.errorString());
  // The text and its line end, written one after the other: a scene text
  // can be megabytes, not worth copying for two bytes.
  const bool Complete =
      File.write(Text.data(), qint64(Text.size())) == qint64(Text.size()) && File.write("\r\n", 2) == 2;
  if (!Complete) {
    // Taken first, because cancelWriting() sets an error of its own.
    const QString Reason = File.errorString();
    File.cancelWriting();
    Fail(FileName, "sa nedá zapísať", Reason);
  }
  // Buffered bytes may reach the disk only here, so a full disk can still fail after complete
  // writes.
  if (!File.commit()) Fail(FileName, "sa nedá zapísať", File.errorString());
}

bool FileExists(const QString& FileName) {
  if (FileName.isEmpty()) return false;
  const QFileInfo Info(FileName);
  // exists() follows links, so a link with a missing target gives false.
  return Info.exists() && Info.isFile();
}
