#pragma once
// Still pictures written in the format their file's name ends in (the ending
// in any case), through Qt's image writers (the formats are listed in
// recording/FileFormats.h): PNG, JPEG at quality 90, BMP, a lossless WebP.
#include <QImage>
#include <QString>
#include <string>

#include "recording/FileFormats.h"

// Whether the file name ends in one of the endings.
bool IsPictureFileName(const QString& FileName);

// Encodes Picture in memory in Format (a still picture's); false when its
// writer fails.
bool EncodePicture(const QImage& Picture, const TFileFormat& Format, QByteArray& Bytes);

// Encodes Picture in memory in the format of FileName's ending and writes it
// as WriteWholeFile does (the file replaced only when complete). Failures
// raise EInOutError naming the file.
void WritePicture(const QImage& Picture, const QString& FileName);
