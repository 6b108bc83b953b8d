#pragma once
// Scene files: one line of 8-bit text ended by CR LF. Failures raise
// EInOutError with a message that names the file and, in Slovak, the cause.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/qt/TextFile.h"
#include "scene/Physics.h"
#include "scene/SceneLimits.h"
#include "scene/UnitMassSpring.h"

// The largest scene file that is read: room for the longest text of the
// largest scene the program keeps (SceneLimits.h) and its physics record
// (Physics.h), with line breaks in it to spare, so that every scene the
// program saves opens again; low enough that a mistaken choice of a huge
// file is refused before it is read.
constexpr std::int64_t kMaxSceneFileBytes = std::int64_t(256) << 20;
static_assert(kLongestSceneText + LongestPhysicsRecord + 2 <= kMaxSceneFileBytes,
              "a scene within the limit must fit in a file, its physics record with it");

// The bytes of the file with every CR (13) and LF (10) left out, wherever
// they stand; a byte 26 (Ctrl+Z) ends the text. Other bytes are kept as they
// are, but for a UTF-8 byte order mark at the very start, which is skipped.
// Refused before anything is read: what is not a regular file (a folder, a
// named pipe, a device, a socket), a file larger than kMaxSceneFileBytes,
// and a UTF-16 text. Never waits for a writer or a device. Progress, when
// given, hears of the bytes read and may stop the reading by throwing.
std::string ReadSceneFile(const QString& FileName, TProgress* Progress = nullptr);

// The same for bytes read from elsewhere (standard input): Source says in
// the refusal of a UTF-16 text what they were read from ("Štandardný vstup").
std::string SceneTextOf(std::string Bytes, const std::string& Source);

// The vertices of a scene text read from the file FileName, as
// TMassSpring::ReadText reads them for Place and Separator. A text that does
// not read raises EConvertError "Súbor „FileName“ sa nedá načítať. " followed
// by what ReadText says, an ESceneTextError beginning "Súbor „FileName“ nie
// je súbor scény. " when its very first record does not read; memory
// running out raises EInOutError naming the file ("nedostatok pamäte").
std::vector<TParticles> ReadSceneText(const std::string& Text, const QString& FileName,
                                      TMassSpring::TTextPlace Place, TProgress* Progress = nullptr,
                                      char Separator = 0);
// The same for a scene text of either model (TMassSpring::ReadScene): its
// vertices and its physics settings, when it opens with them.
TMassSpring::TSceneText ReadSceneTextOfEitherModel(const std::string& Text, const QString& FileName,
                                                   TMassSpring::TTextPlace Place, TProgress* Progress = nullptr,
                                                   char Separator = 0);

// Replaces the file with Text followed by CR LF, as WriteWholeFile does: a
// failed write leaves an existing file as it was, a link is followed to the
// file it names, and a target that is not a regular file, or a read-only
// one unless ReadOnly says Replace, is refused. A text too long to be read
// again (longer than kMaxSceneFileBytes with its line end) is refused before
// anything is written.
void WriteSceneFile(const QString& FileName, const std::string& Text,
                    TReadOnlyFiles ReadOnly = TReadOnlyFiles::Refuse);

// The same with the scene's text; a scene larger than the limit (more
// vertices or spring entries than a load accepts) is refused, naming the
// count, before its text is made.
void WriteSceneFile(const QString& FileName, const TMassSpring& Scene,
                    TReadOnlyFiles ReadOnly = TReadOnlyFiles::Refuse);
