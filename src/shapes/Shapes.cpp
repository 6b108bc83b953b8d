/*
 * Checks the parameters of a ready shape and builds it as vertices joined by springs. A shape
 * passes through the same visitors whatever its kind: TChecker tests the ranges, TMostSprings sums
 * the spring length on the busiest vertex, from which the least mass follows, and TMaker lays out
 * the vertices through a TBuilder. MakeShape runs the checks before it builds, and AddShape and
 * ShapeFits go through MakeShape, so they refuse the same parameters. A new kind of shape needs an
 * operator in each of the three visitors.
 */
#include "shapes/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/NumberText.h"
#include "scene/ExtendedMath.h"

namespace {

constexpr double MinLength = 0.01;
constexpr int MaxLength = 1000000;
// Limits At alone: the vertices to the right of it and below it may lie further out.
constexpr int MaxCoordinate = 1000000;

// The step of the window's animation, 5 ms, which every shape must bear.
constexpr double AnimationStep = 0.005;
// How far a vertex's stiffness may go, as the change of its speed per step
// and pixel of displacement summed over its springs (Dt 0.8 L / M^2 each).
// The step's arithmetic is undamped enough that wheels, cloths and bridges
// start to shake apart from about 2 on (a wheel's rim of 0.41 at 1.9); 1.5 keeps
// a margin below that.
constexpr double MostStiffness = 1.5;

void CheckCount(const char* Key, const char* Name, int Value, int Min, int Max) {
  if (Value < Min || Value > Max)
    throw EShapeError(Key, std::string(Name) + " musí byť od " + CountText(Min) + " do " + CountText(Max) +
                               ", nie " + CountText(Value) + ".");
}

// The condition is written as a negated "inside", so that NaN, for which every comparison is
// false, is refused too.
void CheckLength(const char* Key, const char* Name, double Value) {
  if (!(Value >= MinLength && Value <= MaxLength))
    throw EShapeError(Key, std::string(Name) + " musí byť od " + FloatToStr(MinLength) + " do " +
                               CountText(MaxLength) + " pixelov, nie " + FloatToStr(Value) + ".");
}

// Value rounded up to two significant digits: 1.2649 gives 1.3.
double RoundedUp(double Value) {
  // Zero, negative values and NaN have no usable logarithm and go back unchanged.
  if (!(Value > 0)) return Value;
  // The power of ten of the second digit: for 1.2649 the logarithm is 0.10, its floor 0, so
  // Exponent is -1 and Digits becomes 13, giving 13 / 10. For 125 Exponent is 1, Digits 13 and the
  // result 130.
  const int Exponent = int(std::floor(std::log10(Value))) - 1;
  // The small allowance keeps a value that already has two digits: a quotient that comes out a
  // hair above 13 would otherwise be raised to 14.
  const double Digits = std::ceil(Value / std::pow(10.0, Exponent) - 1e-9);
  // One division or product by an exact power of ten: the double nearest
  // the decimal "1.3".
  return Exponent < 0 ? Digits / std::pow(10.0, -Exponent) : Digits * std::pow(10.0, Exponent);
}

// The least mass that bears springs whose rest lengths add up to Springs.
double LeastMassFor(double Springs) {
  // Solves step * SpringFactor * Springs / M^2 = MostStiffness for the mass M. The mass grows with
  // the square root, so four times the spring length needs twice the mass.
  return RoundedUp(std::sqrt(AnimationStep * double(SpringFactor) * Springs / MostStiffness));
}

// The most rest length any vertex of the shape holds (all its springs
// added), leaving out a ring's centre, whose mass is chosen for it.
struct TMostSprings {
  double Given;  // a rest length given to every spring, or 0

  double Length(double Distance) const { return Given > 0 ? Given : Distance; }
  // Springs to neighbours on both sides where there is room for both.
  static double Sides(int Count) { return Count >= 3 ? 2 : Count - 1; }

  // Counts the springs of an inner vertex. A 10 x 10 grid with spacing 20 and no diagonals gives
  // (2 + 2) * 20 = 80; Both adds four diagonals of 28.28, about 193 in all. A diagonal needs a
  // neighbour in both directions, hence the smaller of the two side counts.
  double operator()(const TGridShape& Grid) const {
    const double Diagonals = Grid.Diagonals == TDiagonals::None  ? 0
                             : Grid.Diagonals == TDiagonals::One ? std::min(Sides(Grid.Columns), Sides(Grid.Rows))
                                                                 : 2 * std::min(Sides(Grid.Columns), Sides(Grid.Rows));
    return (Sides(Grid.Columns) + Sides(Grid.Rows)) * Length(Grid.Spacing) +
           Diagonals * Length(Grid.Spacing * std::sqrt(2.0));
  }
  // An inner vertex holds two springs, an end only one; a chain of two vertices has nothing but
  // ends. With a Drop the spring is the slanted distance.
  double operator()(const TChainShape& Chain) const {
    return Sides(Chain.Vertices) * Length(std::hypot(Chain.Spacing, Chain.Drop));
  }
  // A rim vertex holds two chords and perhaps a spoke. For 12 vertices and radius 40 the chord is
  // 80 * sin(15°) = 20.7, so the sum is 41.4 + 40 = 81.4.
  double operator()(const TRingShape& Ring) const {
    const double Chord = 2 * Ring.Radius * std::sin(3.14159265358979323846 / Ring.Vertices);
    return 2 * Length(Chord) + (Ring.Spokes ? Length(Ring.Radius) : 0);
  }
  // Taken at an inner deck vertex, which has two deck neighbours and two diagonals. The default
  // bridge gives 2 * 40 + 2 * 40.3 = 160.6. A top vertex has the same two diagonals and no more
  // neighbours along its chord, so it cannot exceed this.
  double operator()(const TBridgeShape& Bridge) const {
    const double Diagonal = std::hypot(Bridge.Width / 2, Bridge.Height);
    return Sides(Bridge.Panels + 1) * Length(Bridge.Width) + 2 * Length(Diagonal);
  }
};

// Works for every kind because each names its field Mass; a new kind has to do the same.
double MassOf(const TShape& Shape) {
  return std::visit([](const auto& Kind) { return Kind.Mass; }, Shape);
}

// Mass 0 passes, since those vertices are fixed and cannot start to shake. The ranges must have
// been checked before, as the sums here rely on sensible counts and lengths.
void CheckStiffness(const TShape& Shape, double GivenRestLength) {
  const double Mass = MassOf(Shape);
  if (Mass == 0) return;
  const double Least = LeastMassFor(std::visit(TMostSprings{GivenRestLength}, Shape));
  if (Mass < Least)
    throw EShapeError("mass", "Hmotnosť musí byť aspoň " + FloatToStr(Least) +
                                  " (alebo 0 pre pevné vrcholy), nie " + FloatToStr(Mass) +
                                  ": ľahšie vrcholy by sa na pružinách tohto tvaru rozkmitali, "
                                  "až by simulácia pretiekla.");
}

// NaN fails the first comparison and infinity the second test, so both are refused along with
// negative masses.
void CheckMass(double Mass) {
  if (!(Mass >= 0 && std::isfinite(Mass)))
    throw EShapeError("mass", "Hmotnosť musí byť konečné číslo od 0 vyššie (0 urobí vrcholy pevnými), nie " +
                                  FloatToStr(Mass) + ".");
}

void CheckAt(TVector At) {
  const auto Inside = [](double C) { return C >= -MaxCoordinate && C <= MaxCoordinate; };
  if (!Inside(At.X) || !Inside(At.Y))
    throw EShapeError("at", "Poloha tvaru musí mať súradnice od " + CountText(-MaxCoordinate) + " do " +
                                CountText(MaxCoordinate) + ", nie x = " + FloatToStr(At.X) +
                                ", y = " + FloatToStr(At.Y) + ".");
}

// Tests the fields in a fixed order and throws at the first bad one, so the error names a single
// parameter. Each count is tested before anything is worked out from it.
struct TChecker {
  void operator()(const TGridShape& Grid) const {
    CheckCount("columns", "Počet stĺpcov", Grid.Columns, 1, MaxShapeVertices);
    CheckCount("rows", "Počet riadkov", Grid.Rows, 1, MaxShapeVertices);
    // Each count alone may reach 1,000,000, and their product of 10^12 does not fit an int, so it
    // is worked out in long long.
    if ((long long)Grid.Columns * Grid.Rows > MaxShapeVertices)
      throw EShapeError("rows", "Mriežka môže mať najviac " + CountText(MaxShapeVertices) +
                                    " vrcholov, nie " + CountText(Grid.Columns) + " × " + CountText(Grid.Rows) +
                                    ".");
    CheckLength("spacing", "Rozostup", Grid.Spacing);
    CheckMass(Grid.Mass);
  }
  void operator()(const TChainShape& Chain) const {
    CheckCount("vertices", "Počet vrcholov", Chain.Vertices, 2, MaxShapeVertices);
    CheckLength("spacing", "Rozostup", Chain.Spacing);
    // 0 is a level chain. Any other drop must be at least 0.01, so a chain cannot rise and At
    // stays its top left corner.
    if (Chain.Drop != 0) CheckLength("drop", "Pokles", Chain.Drop);
    CheckMass(Chain.Mass);
  }
  void operator()(const TRingShape& Ring) const {
    // The centre of a wheel takes one vertex of the allowance, which leaves 999,999 for the rim.
    CheckCount("vertices", "Počet vrcholov", Ring.Vertices, 3, MaxShapeVertices - (Ring.Spokes ? 1 : 0));
    CheckLength("radius", "Polomer", Ring.Radius);
    CheckMass(Ring.Mass);
  }
  void operator()(const TBridgeShape& Bridge) const {
    // P panels make P + 1 deck vertices and P top ones, 2P + 1 in all: the limit of 499,999 panels
    // gives 999,999 vertices.
    CheckCount("panels", "Počet polí", Bridge.Panels, 1, (MaxShapeVertices - 1) / 2);
    CheckLength("width", "Šírka poľa", Bridge.Width);
    CheckLength("height", "Výška", Bridge.Height);
    CheckMass(Bridge.Mass);
  }
};

// Builds the vertex list: vertices are numbered from 0 here, spring targets
// from FirstIndex.
class TBuilder {
 public:
  TBuilder(int FirstIndex, double GivenRestLength, std::size_t Count)
      : FFirst(FirstIndex), FGiven(GivenRestLength) {
    // Count only reserves room; the vertices themselves come from Add.
    FVertices.reserve(Count);
  }

  // A vertex of mass Mass, or fixed (mass 0).
  int Add(double X, double Y, double Mass, bool Fixed = false) {
    FVertices.push_back(TParticles{MakeVector(X, Y), Fixed ? 0 : Mass, MakeVector(0, 0), {}});
    // The number counts from 0 within the shape, which is what Join expects; FFirst is not in it.
    return int(FVertices.size()) - 1;
  }

  // Both vertices must have been added already, as their positions give the rest length. With
  // FFirst 100, Join(0, 1) gives vertex 0 a spring to 101 and vertex 1 a spring to 100, both of
  // the same rest length.
  void Join(int A, int B) {
    const TVector& PA = FVertices[std::size_t(A)].Position;
    const TVector& PB = FVertices[std::size_t(B)].Position;
    const double RestLength = FGiven > 0 ? FGiven : double(Distance(PA.X, PA.Y, PB.X, PB.Y));
    FVertices[std::size_t(A)].Springs.push_back(TSpring{FFirst + B, RestLength});
    FVertices[std::size_t(B)].Springs.push_back(TSpring{FFirst + A, RestLength});
  }

  // Moves the list out, so it has to be the last call on the builder.
  std::vector<TParticles> Take() { return std::move(FVertices); }

 private:
  int FFirst;
  double FGiven;
  std::vector<TParticles> FVertices;
};

// Lays out one checked shape with its corner at At. Vertices are added before the joins that use
// them, and the order of the joins sets the order of the springs in each vertex's list.
struct TMaker {
  TVector At;
  int FirstIndex;
  double Given;

  std::vector<TParticles> operator()(const TGridShape& Grid) const {
    const int Columns = Grid.Columns, Rows = Grid.Rows;
    TBuilder Shape(FirstIndex, Given, std::size_t(Columns) * std::size_t(Rows));
    for (int Row = 0; Row < Rows; ++Row)
      for (int Column = 0; Column < Columns; ++Column) {
        const bool Fixed =
            Row == 0 && (Grid.Fixed == TGridFixed::Top ||
                         (Grid.Fixed == TGridFixed::Corners && (Column == 0 || Column == Columns - 1)));
        Shape.Add(At.X + Column * Grid.Spacing, At.Y + Row * Grid.Spacing, Grid.Mass, Fixed);
      }
    // Row by row, as the vertices were added: with 10 columns, column 3 of row 2 is vertex 23.
    const auto Index = [Columns](int Column, int Row) { return Row * Columns + Column; };
    for (int Row = 0; Row < Rows; ++Row)
      for (int Column = 0; Column < Columns; ++Column) {
        const int Here = Index(Column, Row);
        // Joins go only to the right and downwards, so each pair is joined once and the last
        // column and row do not reach outside the grid.
        const bool Right = Column + 1 < Columns, Down = Row + 1 < Rows;
        if (Right) Shape.Join(Here, Index(Column + 1, Row));
        if (Down) Shape.Join(Here, Index(Column, Row + 1));
        if (Grid.Diagonals != TDiagonals::None && Right && Down) Shape.Join(Here, Index(Column + 1, Row + 1));
        if (Grid.Diagonals == TDiagonals::Both && Column > 0 && Down)
          Shape.Join(Here, Index(Column - 1, Row + 1));
      }
    return Shape.Take();
  }

  std::vector<TParticles> operator()(const TChainShape& Chain) const {
    const int Last = Chain.Vertices - 1;
    TBuilder Shape(FirstIndex, Given, std::size_t(Chain.Vertices));
    for (int I = 0; I <= Last; ++I) {
      const bool Fixed =
          (I == 0 && Chain.Fixed != TChainFixed::None) || (I == Last && Chain.Fixed == TChainFixed::Both);
      Shape.Add(At.X + I * Chain.Spacing, At.Y + I * Chain.Drop, Chain.Mass, Fixed);
    }
    for (int I = 0; I < Last; ++I) Shape.Join(I, I + 1);
    return Shape.Take();
  }

  std::vector<TParticles> operator()(const TRingShape& Ring) const {
    const int Count = Ring.Vertices;
    const double Pi = 3.14159265358979323846;
    // The centre lies one radius right of and below At, which puts the corner of the circle's box
    // at At.
    const double CentreX = At.X + Ring.Radius, CentreY = At.Y + Ring.Radius;
    TBuilder Shape(FirstIndex, Given, std::size_t(Count) + (Ring.Spokes ? 1 : 0));
    for (int I = 0; I < Count; ++I) {
      const double Angle = 2 * Pi * I / Count;
      // Y grows downwards, so subtracting the cosine puts vertex 0 at the top, and adding the sine
      // goes clockwise: of 12 vertices, number 3 is at the far right.
      Shape.Add(CentreX + Ring.Radius * std::sin(Angle), CentreY - Ring.Radius * std::cos(Angle), Ring.Mass);
    }
    // The remainder joins the last vertex to vertex 0. The minimum of three vertices keeps this
    // from joining the same pair twice.
    for (int I = 0; I < Count; ++I) Shape.Join(I, (I + 1) % Count);
    if (Ring.Spokes) {
      // Added after the rim, so the rim keeps numbers 0 to Count - 1. Its mass is worked out from
      // the same Given that the spokes get as their rest length.
      const int Centre = Shape.Add(CentreX, CentreY, RingCentreMass(Ring, Given));
      for (int I = 0; I < Count; ++I) Shape.Join(Centre, I);
    }
    return Shape.Take();
  }

  std::vector<TParticles> operator()(const TBridgeShape& Bridge) const {
    const int Panels = Bridge.Panels;
    TBuilder Shape(FirstIndex, Given, 2 * std::size_t(Panels) + 1);
    const double DeckY = At.Y + Bridge.Height;
    for (int I = 0; I <= Panels; ++I)
      Shape.Add(At.X + I * Bridge.Width, DeckY, Bridge.Mass, I == 0 || I == Panels);
    for (int I = 0; I < Panels; ++I) Shape.Add(At.X + (I + 0.5) * Bridge.Width, At.Y, Bridge.Mass);
    for (int I = 0; I < Panels; ++I) Shape.Join(I, I + 1);
    const int Top = Panels + 1;
    for (int I = 0; I < Panels; ++I) {
      Shape.Join(Top + I, I);
      Shape.Join(Top + I, I + 1);
      if (I + 1 < Panels) Shape.Join(Top + I, Top + I + 1);
    }
    return Shape.Take();
  }
};

}  // namespace

// The centre holds every spoke: 12 of length 40 make 480, against 81.4 on a rim vertex.
// CheckStiffness therefore looks at the rim alone and the centre gets its own mass here.
double RingCentreMass(const TRingShape& Ring, double GivenRestLength) {
  if (Ring.Mass == 0) return 0;
  const double Spoke = GivenRestLength > 0 ? GivenRestLength : Ring.Radius;
  return std::max(Ring.Mass, LeastMassFor(Ring.Vertices * Spoke));
}

// The ranges come first, because the stiffness check computes with the values they have let
// through. A given rest length of 0 means the natural distances; a negative one is refused.
void CheckShape(const TShape& Shape, TVector At, double GivenRestLength) {
  std::visit(TChecker(), Shape);
  CheckAt(At);
  if (GivenRestLength != 0) CheckLength("restlength", "Dĺžka pružín", GivenRestLength);
  CheckStiffness(Shape, GivenRestLength);
}

std::vector<TParticles> MakeShape(const TShape& Shape, TVector At, int FirstIndex, double GivenRestLength) {
  CheckShape(Shape, At, GivenRestLength);
  return std::visit(TMaker{At, FirstIndex, GivenRestLength}, Shape);
}

// The scene's size before the append is the number its first new vertex gets. A refused shape
// throws before the scene is changed.
void AddShape(TMassSpring& Scene, const TShape& Shape, TVector At) {
  std::vector<TParticles> Vertices = MakeShape(Shape, At, int(Scene.Particles().size()));
  Scene.AppendParticles(Vertices);
}

bool VerticesFit(const std::vector<TParticles>& Vertices, int Width, int Height) {
  // The ground line is 30 pixels above the lower edge: a height of 400 allows Y up to 370.
  const double Right = Width, Floor = double(Height) - 30;
  for (const TParticles& Vertex : Vertices) {
    const TVector& P = Vertex.Position;
    if (!(P.X >= 0 && P.X <= Right && P.Y >= 0 && P.Y <= Floor)) return false;
  }
  return true;
}

// Builds the whole shape to test it. The spring targets start from 0, which does not matter, as
// only positions are looked at.
bool ShapeFits(const TShape& Shape, TVector At, int Width, int Height) {
  return VerticesFit(MakeShape(Shape, At), Width, Height);
}
