#pragma once
// The largest scene the program keeps. Every load refuses a text that would
// make the scene larger, before the scene grows past the limit, and a scene
// within the limit has a text short enough for the scene file limit, so
// that whatever the program saves, after any number of steps, it opens
// again.
#include <cstdint>

#include "platform/core/NumberText.h"

// At most a million vertices and four million spring entries (a spring is
// an entry in each of its two vertices' lists): a cloth of 1000 x 1000
// vertices joined to their neighbours (3,996,000 entries) fits. A vertex
// takes 64 bytes and an entry 16, with the memory of the vertex's list;
// such a scene, its text and the window's copies for the drawing and the
// step stay well within 2 GB while it loads.
constexpr int kMaxSceneVertices = 1000000;
constexpr std::int64_t kMaxSceneSpringEntries = 4000000;

namespace SceneTextLength {

constexpr std::int64_t Digits(std::int64_t Value) { return Value < 10 ? 1 : 1 + Digits(Value / 10); }

// "%X#Y#Mass#VX#VY#N#": five reals at their longest and a count of at most
// every entry of the scene.
constexpr std::int64_t LongestVertex = 1 + 5 * (LongestRealText + 1) + Digits(kMaxSceneSpringEntries) + 1;
// "Target#RestLength#": a target of at most the last vertex's index.
constexpr std::int64_t LongestSpringEntry = Digits(kMaxSceneVertices - 1) + 1 + LongestRealText + 1;

}  // namespace SceneTextLength

// The longest text a scene's vertices within the limit can have (a
// textbook-model scene's physics record comes before them, Physics.h).
constexpr std::int64_t kLongestSceneText = kMaxSceneVertices * SceneTextLength::LongestVertex +
                                           kMaxSceneSpringEntries * SceneTextLength::LongestSpringEntry;
