#pragma once
// The mass-spring scene: vertices with their springs, the editing operations,
// the simulation step, the drawing and the scene text.
//
// Arithmetic: every stored real is a double; expressions are evaluated in the
// 80-bit extended format (long double on x86-64) and rounded to double where
// they are assigned, so results are the same bit for bit on every run.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Canvas.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WorkBalance.h"
#include "scene/Physics.h"

class TProgress;
class TSceneOverlay;
class TWorkerPool;

static_assert(std::numeric_limits<long double>::digits == 64,
              "the simulation needs the 80-bit extended format (64-bit significand)");

struct TVector {
  double X;
  double Y;
};

// One entry of a vertex's spring list. A spring between two vertices is two
// entries, one in each vertex's list.
struct TSpring {
  int Target;
  double RestLength;
};

// One vertex. Mass 0 marks a fixed vertex; Velocity is the displacement per
// simulation step in pixels.
struct TParticles {
  TVector Position;
  double Mass;
  TVector Velocity;
  std::vector<TSpring> Springs;
};

// Set to (0, 9.81) by the scene's constructor; read by Step.
extern TVector Gravity;

TVector MakeVector(double X, double Y);
// Euclidean distance, worked out and returned in extended precision (inline:
// the step and the drawing call it for every spring entry).
inline long double Distance(double X1, double Y1, double X2, double Y2) {
  const long double DX = (long double)X2 - X1;
  const long double DY = (long double)Y2 - Y1;
  return std::sqrt(DX * DX + DY * DY);
}

// The ring of a marked vertex: orange.
constexpr TColor MarkColor = RGB(255, 140, 0);

// A field of a scene text that does not read (ReadText): what a caller
// needs to word the message and to offer another reading.
class ESceneTextError : public EConvertError {
 public:
  ESceneTextError(const std::string& Message, bool InFirstRecord, bool ReadsWithOther)
      : EConvertError(Message), FirstRecord(InFirstRecord), OtherSeparator(ReadsWithOther) {}
  bool FirstRecord;     // it is in the very first record: the text is no scene at all
  bool OtherSeparator;  // the failing real reads with the other decimal separator
};

class TMassSpring {
 public:
  // Create: bounds from the image's size, nothing dragged, mass labels on.
  explicit TMassSpring(TImage* Image);

  void Clear();
  void SetShowWeights(bool Value);
  void UpdateBounds();
  int GetDragged() const { return FDragged; }
  void SetDragged(int Index) { FDragged = Index; }
  int GetSelected() const { return FSelected; }
  void SetSelected(int Index) { FSelected = Index; }
  void AddSpring(int From, int Target, int RestLength);
  // The same with a rest length that need not be whole (a join made at the
  // present distance of its ends).
  void AddSpring(int From, int Target, double RestLength);
  // A spring entry taken out of a list: whose list, the place it stood at
  // (-1 when the list held no entry for that target) and the entry.
  struct TTakenSpring {
    int Holder;
    int Place;
    TSpring Spring;
  };
  // Removes A's first entry for B, then B's first entry for A; says what
  // it took, so that the window's undo can put both back.
  struct TDisconnection {
    TTakenSpring First;
    TTakenSpring Second;
  };
  TDisconnection Disconnect(int A, int B);

  // The marked vertices, a selection of any number of vertices (apart from
  // the first end of a join, FSelected): their indices in ascending order,
  // each drawn with an orange ring. Setting them sorts them and drops
  // duplicates and indices out of range.
  const std::vector<int>& Marked() const { return FMarked; }
  void SetMarked(std::vector<int> Indices);
  bool IsMarked(int Index) const;
  // Vertices the step leaves where they are, as it leaves the dragged one
  // (the marked vertices while they are dragged together); empty for none.
  void SetHeld(const std::vector<int>& Indices);
  void ClearHeld() { std::vector<char>().swap(FHeld); }
  bool Held(int Index) const { return Index == FDragged || (std::size_t(Index) < FHeld.size() && FHeld[std::size_t(Index)]); }

  // The vertices taken out by RemoveParticles and every spring entry of the
  // remaining vertices that pointed to them, to be put back exactly.
  struct TRemoval {
    std::vector<int> Indices;          // the removed vertices' indices, ascending
    std::vector<TParticles> Vertices;  // the removed vertices, their lists as they were
    std::vector<TTakenSpring> Entries; // entries of remaining vertices, by old holder and place
  };
  // Removes the vertices at the given indices (ascending, in range) and
  // every entry of the other vertices that points to one of them; the other
  // vertices keep their order and their entries are renumbered. The join's
  // first end, the dragged vertex and the marks follow their vertices or are
  // dropped with them; the held vertices are let go.
  TRemoval RemoveParticles(const std::vector<int>& Indices);
  // Takes a removal back: the vertices at their old indices, the entries at
  // their old places (or at the end of a list that has become shorter), the
  // targets numbered as before. The vertices put back are the marked ones.
  void PutBackParticles(TRemoval& Removal);
  void AddParticle(TVector Position, TVector Velocity, double Mass);
  int FindParticle(int X, int Y) const;
  void MoveDragged(int X, int Y);

  // One tick of Dt seconds in the scene's model (Physics()).
  void Step(bool BreakSprings, double Dt);

  // The model the step follows and the textbook model's numbers; the
  // original model at start. SetPhysics refuses settings out of range
  // (CheckPhysicsSettings: EConvertError) and then keeps its own; for the
  // original model, which has no numbers, it keeps TPhysicsSettings{}.
  const TPhysicsSettings& Physics() const { return FPhysics; }
  void SetPhysics(const TPhysicsSettings& Settings);

  // The threads the step and the drawing share out their work to: by
  // default the program's pool (TWorkerPool::Shared()); null restores that.
  // A step shares out only scenes of at least two parts of
  // MinimumVerticesPerPart vertices. The results are the same bit for bit
  // with any thread count and any part size.
  static constexpr int DefaultVerticesPerPart = 2000;
  void SetWorkerPool(TWorkerPool* Pool, int MinimumVerticesPerPart = DefaultVerticesPerPart) {
    FPool = Pool;
    FVerticesPerPart = MinimumVerticesPerPart;
  }
  TWorkerPool& WorkerPool() const;

  void Draw();
  // Drawn over the scene at the end of every Draw (null: nothing, the
  // default); it must outlive its use here.
  void SetOverlay(const TSceneOverlay* Overlay) { FOverlay = Overlay; }

  // The scene text: the physics record of a textbook-model scene
  // (PhysicsRecord), then the vertex records. Progress, when given, hears of
  // the vertices written so far.
  std::string SaveToText(TProgress* Progress = nullptr) const;
  // Reads a scene text as ReadScene does. Replacing, the scene takes the
  // text's physics settings (the original model when it has none); adding,
  // it keeps its own. Progress, when given, hears of the text read so far
  // and may stop the load by throwing; the scene then stays as it was.
  void LoadFromText(const std::string& Text, bool Replace, TProgress* Progress = nullptr);
  // Where the vertices read from a text go: after Vertices others, with
  // SpringEntries entries in their lists. Both count towards the scene
  // limits (SceneLimits.h); {} for a text that replaces a scene.
  struct TTextPlace {
    int Vertices = 0;
    std::int64_t SpringEntries = 0;
  };
  // The place after this scene's vertices, for a text added to it.
  TTextPlace End() const;
  // The scene text of a vertex list, as SaveToText writes the scene's: with
  // the physics record of Physics (none for the original model), or none.
  static std::string TextOf(const std::vector<TParticles>& Particles, const TPhysicsSettings& Physics,
                            TProgress* Progress = nullptr);
  static std::string TextOf(const std::vector<TParticles>& Particles, TProgress* Progress = nullptr) {
    return TextOf(Particles, TPhysicsSettings{}, Progress);
  }
  // Copies of the vertices at the given indices (ascending, in range) with
  // the entries between them, targets counted from the first copied vertex;
  // entries pointing to other vertices are left out.
  std::vector<TParticles> CopyParticles(const std::vector<int>& Indices) const;
  // Reads a whole scene text into a vertex list without touching any scene;
  // spring targets are checked against the text's own vertices and then
  // shifted by Place.Vertices. A text that does not read, or that would
  // make the scene larger than the limit, throws EConvertError, as
  // LoadFromText does; nothing grows past the limit before. Progress, when
  // given, hears of the bytes of the text read, and may stop the reading by
  // throwing.
  // Reals read with Separator as the decimal separator, 0 for the user's
  // (FormatSettings). A field that does not read throws ESceneTextError.
  static std::vector<TParticles> ReadText(const std::string& Text, TTextPlace Place,
                                          TProgress* Progress = nullptr, char Separator = 0);
  // What a whole scene text holds: its vertices, read as ReadText reads
  // them, and its physics settings, when it opens with a physics record
  // (HasPhysics; Physics is then the record's, else the original model).
  struct TSceneText {
    std::vector<TParticles> Vertices;
    bool HasPhysics = false;
    TPhysicsSettings Physics;
  };
  // Reads a scene text of either model. A physics record may stand only
  // first; one that does not read, or a number of it out of range, throws
  // EConvertError naming the record and the field, and so does any vertex
  // record as in ReadText (the vertex records numbered from 0 after the
  // physics record). ReadText itself reads vertex records alone and so
  // refuses a text that opens with a physics record at its first record.
  static TSceneText ReadScene(const std::string& Text, TTextPlace Place, TProgress* Progress = nullptr,
                              char Separator = 0);
  // The same for vertices that follow Offset others whose entries are not
  // counted.
  static std::vector<TParticles> ReadText(const std::string& Text, int Offset) {
    return ReadText(Text, TTextPlace{Offset, 0});
  }

  // Edits that take a change back exactly, for the window's undo history.
  // None of them repaints.
  // Swaps the whole vertex list with Other; no vertex is selected or dragged.
  void ExchangeParticles(std::vector<TParticles>& Other);
  // Moves the vertices of Tail, spring targets as they stand, to the end of
  // the list; Tail is left empty, its memory released.
  void AppendParticles(std::vector<TParticles>& Tail);
  // Moves the vertices from index From on into Tail (whose old content is
  // dropped) and shortens the list to From vertices. A selection or drag of
  // a vertex taken away is dropped.
  void TakeParticles(int From, std::vector<TParticles>& Tail);
  // The place of the first entry of vertex From's spring list that points to
  // Target, or -1.
  int FindSpring(int From, int Target) const;
  // Puts an entry that Disconnect took back at its place, or at the end of
  // the list when the list has become shorter since; an entry that was not
  // found (Place -1) puts nothing back.
  void PutBackSpring(const TTakenSpring& Taken);
  void EraseSpring(int From, int Place);
  void SetPosition(int Index, TVector Position);
  // A vertex's own values, its spring list aside; a mass of 0 fixes it.
  void SetVertexValues(int Index, TVector Position, double Mass, TVector Velocity);
  // The rest length of the entry at Place of vertex From's spring list.
  void SetRestLength(int From, int Place, double RestLength);

  // Read access for the window, the tools and the tests.
  const std::vector<TParticles>& Particles() const { return FParticles; }
  int FloorY() const { return FFloorY; }
  int RightX() const { return FRightX; }
  bool ShowWeights() const { return FShowWeights; }
  TImage* Image() const { return FImage; }

 private:
  struct TTearScan;
  // The step over the vertices Begin .. End - 1: the motion into the working
  // copies (returns the first vertex whose motion overflowed, else -1, and
  // then FarOff tells whether a copy has a coordinate of 2^1020 or more in
  // magnitude, or one that is not a number), and the write-back with the
  // look for the spring to tear (Near: no range's copies were far off).
  // AnyHeld: whether FHeld names vertices to leave where they are; without,
  // the step looks only at FDragged.
  template <bool AnyHeld>
  int MoveRange(int Begin, int End, double Dt, bool& FarOff);
  // The step's end in either model: the working copies written back over
  // Parts ranges, the most stretched spring torn (SceneStep.cpp), repaint.
  void WriteBackAndTear(bool BreakSprings, int Parts, bool Near);
  // The textbook model's step and its passes over a range of vertices
  // (NewtonStep.cpp).
  struct TStiffness;
  struct TNewtonTick;
  void NewtonStep(bool BreakSprings, double Dt);
  void NewtonStartRange(int Begin, int End, TStiffness& Stiffness);
  void NewtonHalfRange(int Begin, int End, const TNewtonTick& Tick);
  int NewtonSubStepRange(int Begin, int End, const TNewtonTick& Tick, bool Last, bool& FarOff);
  // Reads vertex records from Start on (ReadText, ReadScene).
  static std::vector<TParticles> ReadVertices(const std::string& Text, std::size_t Start, TTextPlace Place,
                                              TProgress* Progress, char Separator);
  void WriteBackRange(int Begin, int End, bool BreakSprings, bool Near, TTearScan& Scan);
  TTakenSpring RemoveSpring(int From, int Target);
  // A spring as drawn: from (X0, Y0) to (X1, Y1) in Color.
  struct TSpringLook {
    int X0, Y0, X1, Y1;
    TColor Color;
  };
  // The drawing's arithmetic for the vertices Begin .. End - 1: their looks,
  // mass labels, and the looks of the springs drawn from them, in order.
  void LookRange(int Begin, int End, char Separator, std::vector<TSpringLook>& Springs);
  // The look and mass label of one vertex.
  void LookVertex(int Index, char Separator);
  // The canvas calls of the springs drawn from the vertices Begin .. End - 1
  // that the canvas does not know to be hidden (pen 3 wide); the looks of
  // every vertex must be worked out.
  void ListVisibleSprings(TCanvas& Canvas, int Begin, int End) const;
  // The canvas calls of springs (pen 3 wide) and of the vertices Begin ..
  // End - 1 (label, rings, disk), each starting from the pen and brush the
  // calls before them leave, and leaving them so.
  static void ListSprings(TCanvas& Canvas, const std::vector<TSpringLook>& Springs);
  void ListParticles(TCanvas& Canvas, int Begin, int End) const;
  void DrawParticle(TCanvas& Canvas, int Index) const;

  std::vector<TParticles> FParticles;
  TImage* FImage;
  int FFloorY = 0;
  int FRightX = 0;
  int FDragged = -1;
  int FSelected = 0;
  bool FShowWeights = true;
  std::vector<int> FMarked;
  std::vector<char> FHeld;  // by vertex index; empty when nothing is held
  TPhysicsSettings FPhysics;

  // Working copies of positions and velocities for Step; kept between steps
  // only so that their memory is not allocated anew on every tick.
  std::vector<TVector> FWorkPosition;
  std::vector<TVector> FWorkVelocity;
  // Each vertex's 1 / m^2 in the extended format and the mass it was worked
  // out from, cached so that the division is made again only for a new mass.
  std::vector<long double> FInverseMassSquared;
  std::vector<double> FInverseMassOf;
  // The textbook model's working state: which vertices move this tick, and
  // the positions half a sub-step on, where the forces are taken (the one
  // read and the one written).
  std::vector<char> FMoves;
  std::vector<TVector> FHalfPosition;
  std::vector<TVector> FNextHalfPosition;
  TWorkerPool* FPool = nullptr;
  int FVerticesPerPart = DefaultVerticesPerPart;
  const TSceneOverlay* FOverlay = nullptr;

  // A cache of the mass label texts by vertex index, each made again only
  // when the vertex's mass or the decimal separator differs from what the
  // text was made from: the text form is the costliest part of a repaint.
  struct TLabel {
    double Mass = std::numeric_limits<double>::quiet_NaN();
    char Separator = 0;
    std::string Text;
  };
  std::vector<TLabel> FLabels;

  // What the drawing works out before it calls the canvas, in parts on the
  // worker pool; kept between repaints only for their memory.
  struct TVertexLook {
    int X, Y;            // the rounded position, where springs end
    int LabelX, LabelY;  // the mass label's top-left corner
    int L, T, R, B;      // the disk's box
    bool Fixed;
  };
  std::vector<TVertexLook> FVertexLooks;
  std::vector<std::vector<TSpringLook>> FSpringLooks;  // one list per part
  // How the ranges of the springs' listing share the vertices out: a range
  // whose springs show (hanging, stretched) takes longer than one whose
  // springs lie under the markers.
  TWorkBalance FSpringBalance;
};
