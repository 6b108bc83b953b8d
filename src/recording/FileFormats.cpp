#include "recording/FileFormats.h"

#include <webp/encode.h>

#include <climits>

#include "platform/core/SlovakCount.h"
#include "recording/Encoders.h"

namespace {

constexpr TFileKind Picture = TFileKind::Picture, Animation = TFileKind::Animation;

// Qt's WebP writer writes a lossless picture at quality 100. A WebP frame's
// duration has 24 bits; a GIF's is a 16-bit count of hundredths of a
// second; an MP4 counts time in 64 bits, so that the frames' times in whole
// milliseconds (an int) are its only bound. H.264 as the encoder makes it
// allows sides up to 16384 (in blocks of 16 pixels).
const TFileFormat Formats[] = {
    {Picture, ".png", "Obrázok PNG", "PNG", "png", -1, nullptr, 0, 0},
    {Picture, ".jpg", "Obrázok JPEG", "JPEG", "jpeg", 90, nullptr, 0, 0},
    {Picture, ".jpeg", "Obrázok JPEG", "JPEG", "jpeg", 90, nullptr, 0, 0},
    {Picture, ".bmp", "Obrázok BMP", "BMP", "bmp", -1, nullptr, 0, 0},
    {Picture, ".webp", "Obrázok WebP", "WebP", "webp", 100, nullptr, 0, 0},
    {Animation, ".webp", "Animácia WebP", "WebP", nullptr, 0, OpenWebPAnimation, WEBP_MAX_DIMENSION, (1 << 24) - 1},
    {Animation, ".gif", "Animácia GIF", "GIF", nullptr, 0, OpenGifAnimation, 65535, 65535LL * 10},
    {Animation, ".mp4", "Video MP4", "MP4", nullptr, 0, OpenMp4Video, 16384, INT_MAX},
};

}  // namespace

std::vector<const TFileFormat*> FileFormats(TFileKind Kind) {
  std::vector<const TFileFormat*> Found;
  for (const TFileFormat& Format : Formats)
    if (Format.Kind == Kind) Found.push_back(&Format);
  return Found;
}

const TFileFormat* FileFormatOf(TFileKind Kind, const QString& FileName) {
  for (const TFileFormat* Format : FileFormats(Kind))
    if (FileName.endsWith(QLatin1String(Format->Ending), Qt::CaseInsensitive)) return Format;
  return nullptr;
}

std::string FileEndings(TFileKind Kind) {
  std::vector<std::string> Endings;
  for (const TFileFormat* Format : FileFormats(Kind)) Endings.emplace_back(Format->Ending);
  return WordList(Endings);
}

std::string FileFormatList(TFileKind Kind) {
  // The endings of one format name together, in the table's order.
  std::vector<std::string> Names, Endings;
  for (const TFileFormat* Format : FileFormats(Kind)) {
    if (Names.empty() || Names.back() != Format->Name) {
      Names.emplace_back(Format->Name);
      Endings.emplace_back();
    } else {
      Endings.back() += ", ";
    }
    Endings.back() += Format->Ending;
  }
  std::vector<std::string> Items;
  for (std::size_t I = 0; I < Names.size(); ++I) Items.push_back(Names[I] + " (" + Endings[I] + ")");
  return WordList(Items);
}

QString FileChooserFilter(TFileKind Kind) {
  QStringList Pairs;
  for (const TFileFormat* Format : FileFormats(Kind)) {
    const QString Pattern = QLatin1Char('*') + QLatin1String(Format->Ending);
    Pairs << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(Format->Title), Pattern) << Pattern;
  }
  return Pairs.join(QLatin1Char('|'));
}

QString FileChooserEnding(TFileKind Kind, int Index) {
  const std::vector<const TFileFormat*> Kinds = FileFormats(Kind);
  const std::size_t At = Index >= 0 && std::size_t(Index) < Kinds.size() ? std::size_t(Index) : 0;
  return QLatin1String(Kinds[At]->Ending);
}
