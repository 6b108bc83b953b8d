#pragma once
// Every format a picture or an animation is written in, in one table: its
// ending, its Slovak name, whether it is a still picture or an animation,
// and how it is written. The file choosers' filters, the tool's lists of
// endings and the refusals of other endings are made from it, so that a new
// format is one row (and, for an animation, its encoder).
#include <QString>
#include <memory>
#include <string>
#include <vector>

class TAnimationFile;

enum class TFileKind { Picture, Animation };

struct TFileFormat {
  TFileKind Kind;
  const char* Ending;  // lower case, with its dot; a name ends in it in any case
  const char* Title;   // the type in a file chooser: "Animácia WebP"
  const char* Name;    // the format in messages: "WebP"
  // A still picture: Qt's writer of the format, its quality (-1: the
  // writer's default).
  const char* Writer;
  int Quality;
  // An animation: its encoder, the largest width and height of a frame, and
  // the longest a frame may last, in milliseconds.
  std::unique_ptr<TAnimationFile> (*Open)(const QString& FileName, int Width, int Height,
                                          int FrameMilliseconds);
  int MaxSide;
  long long MaxFrameMilliseconds;
};

// The formats of a kind, in the order the choosers and the messages list them.
std::vector<const TFileFormat*> FileFormats(TFileKind Kind);

// The format of that kind the file name ends in, or nullptr.
const TFileFormat* FileFormatOf(TFileKind Kind, const QString& FileName);

// The endings of a kind as a message lists them: ".webp, .gif alebo .mp4".
std::string FileEndings(TFileKind Kind);

// The formats of a kind with their endings, as the usage lists them:
// "PNG (.png), JPEG (.jpg, .jpeg), BMP (.bmp) alebo WebP (.webp)".
std::string FileFormatList(TFileKind Kind);

// The file chooser's filter of a kind, one pair for each format in order:
// "Animácia WebP (*.webp)|*.webp|Animácia GIF (*.gif)|*.gif|...".
QString FileChooserFilter(TFileKind Kind);

// The ending the type at Index of that filter gives a name that has none
// (the first type's for an index out of range).
QString FileChooserEnding(TFileKind Kind, int Index);
