#include "recording/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include "platform/core/Exceptions.h"
#include "platform/qt/TextFile.h"

namespace {

struct TPictureFormat {
  const char* Ending;
  const char* Writer;  // Qt's name of the format
  const char* Name;    // the format in messages
  int Quality;         // the writer's quality, or -1 for its default
};

// Qt's WebP writer writes a lossless picture at quality 100.
const TPictureFormat Formats[] = {
    {".png", "png", "PNG", -1}, {".jpg", "jpeg", "JPEG", 90},   {".jpeg", "jpeg", "JPEG", 90},
    {".bmp", "bmp", "BMP", -1}, {".webp", "webp", "WebP", 100},
};

const TPictureFormat* FormatOf(const QString& FileName) {
  for (const TPictureFormat& Format : Formats)
    if (FileName.endsWith(QLatin1String(Format.Ending), Qt::CaseInsensitive)) return &Format;
  return nullptr;
}

}  // namespace

bool IsPictureFileName(const QString& FileName) { return FormatOf(FileName) != nullptr; }

std::string PictureEndings() { return ".png, .jpg, .jpeg, .bmp alebo .webp"; }

void WritePicture(const QImage& Picture, const QString& FileName) {
  const TPictureFormat* Format = FormatOf(FileName);
  if (Format == nullptr)
    FailOnFile(FileName, "sa nedá zapísať", "obrázok sa zapisuje len do súboru " + PictureEndings());
  // Encoded in memory, then written as a scene file is, so that a failure
  // names its cause and never leaves half a picture.
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, Format->Writer);
  if (Format->Quality >= 0) Writer.setQuality(Format->Quality);
  if (!Writer.write(Picture))
    throw EInOutError("Súbor „" + FileNameText(FileName) +
                      "“ sa nedá zapísať: obrázok sa nedá zakódovať do " + Format->Name + ".");
  WriteWholeFile(FileName, Bytes);
}
