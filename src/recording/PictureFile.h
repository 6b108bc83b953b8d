#pragma once
// Still pictures written in the format their file's name ends in (the ending
// in any case), through Qt's image writers: PNG (.png), JPEG (.jpg, .jpeg;
// quality 90), BMP (.bmp) or a lossless WebP (.webp).
#include <QImage>
#include <QString>
#include <string>

// Whether the file name ends in one of the endings.
bool IsPictureFileName(const QString& FileName);
// The endings, as a message lists them: ".png, .jpg, .jpeg, .bmp alebo .webp".
std::string PictureEndings();

// Encodes Picture in memory in the format of FileName's ending and writes it
// as WriteWholeFile does (the file replaced only when complete). Failures
// raise EInOutError naming the file.
void WritePicture(const QImage& Picture, const QString& FileName);
