#include "recording/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include "platform/core/Exceptions.h"
#include "platform/qt/TextFile.h"
#include "recording/FileFormats.h"

bool IsPictureFileName(const QString& FileName) {
  return FileFormatOf(TFileKind::Picture, FileName) != nullptr;
}

bool EncodePicture(const QImage& Picture, const TFileFormat& Format, QByteArray& Bytes) {
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, Format.Writer);
  if (Format.Quality >= 0) Writer.setQuality(Format.Quality);
  return Writer.write(Picture);
}

void WritePicture(const QImage& Picture, const QString& FileName) {
  const TFileFormat* Format = FileFormatOf(TFileKind::Picture, FileName);
  if (Format == nullptr)
    FailOnFile(FileName, "sa nedá zapísať", "obrázok sa zapisuje len do súboru " + FileEndings(TFileKind::Picture));
  // Encoded in memory, then written as a scene file is, so that a failure
  // names its cause and never leaves half a picture.
  QByteArray Bytes;
  if (!EncodePicture(Picture, *Format, Bytes))
    throw EInOutError("Súbor „" + FileNameText(FileName) +
                      "“ sa nedá zapísať: obrázok sa nedá zakódovať do " + Format->Name + ".");
  WriteWholeFile(FileName, Bytes);
}
