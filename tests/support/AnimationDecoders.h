#pragma once
// The animations the programs write, decoded again by the formats' own
// libraries (libwebp's animation decoder, giflib, FFmpeg's libavformat and
// libavcodec) into whole pictures with their times, and the measures that
// set a decoded picture against the one drawn.
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

// One decoded frame: its whole picture (32-bit RGB) and when it shows,
// in milliseconds from the start.
struct TDecodedFrame {
  QImage Pixels;
  QImage Luma;  // a video's brightness plane as decoded (8-bit grey), before any conversion to RGB
  int Start = 0;
  int End = 0;
};

struct TDecodedAnimation {
  int Width = 0, Height = 0;
  std::vector<TDecodedFrame> Frames;
  // How often the animation plays (0: for ever); -1 when the format does
  // not say (MP4).
  int Loops = -1;

  // The frame that shows at this time, or null after the last.
  const QImage* At(int Milliseconds) const;
};

// Decodes the file by its name's ending (.webp, .gif, .mp4, any case); a
// file that does not decode adds a test failure and gives what was decoded.
TDecodedAnimation DecodeAnimation(const QString& FileName);

// Pixels in which the pictures differ (every pixel when their sizes do).
int DifferingPixels(const QImage& A, const QImage& B);
// The largest difference of a colour channel between the pictures, over
// Area (their common part when it is null).
int LargestChannelError(const QImage& A, const QImage& B, QRect Area = QRect());
// The peak signal-to-noise ratio of B against A over Area, in decibels, from
// the mean squared error of the red, green and blue channels; 100 for equal
// pictures.
double PeakSignalToNoise(const QImage& A, const QImage& B, QRect Area = QRect());
// The brightness plane a video encoder makes of an RGB picture: BT.601 luma
// in the limited range (16 to 235), as 8-bit grey.
QImage VideoLuma(const QImage& Picture);
// The peak signal-to-noise ratio of two grey pictures over Area, in dB.
double GreyPeakSignalToNoise(const QImage& A, const QImage& B, QRect Area = QRect());
// The colours a picture has.
int ColourCount(const QImage& Picture);
