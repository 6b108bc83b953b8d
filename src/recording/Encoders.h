#pragma once
// The encoders behind TAnimationFile, one file each; the table of formats
// (FileFormats.cpp) names each with its ending. An encoder that states no
// frame rate leaves FrameMilliseconds unused.
#include <QImage>
#include <QString>
#include <memory>
#include <string>

#include "recording/AnimationFile.h"

std::unique_ptr<TAnimationFile> OpenWebPAnimation(const QString& FileName, int Width, int Height,
                                                  int FrameMilliseconds);
std::unique_ptr<TAnimationFile> OpenGifAnimation(const QString& FileName, int Width, int Height,
                                                 int FrameMilliseconds);
std::unique_ptr<TAnimationFile> OpenMp4Video(const QString& FileName, int Width, int Height,
                                             int FrameMilliseconds);

// Frame as 32-bit RGB (0xffRRGGBB words), without a copy when it is one.
QImage RgbFrame(const QImage& Frame);

// Raises the EInOutError of an encoder that failed: "Súbor „…“ sa nedá
// zapísať: animácia sa nedá zakódovať: Reason."
[[noreturn]] void FailToEncode(const QString& FileName, const std::string& Reason);
