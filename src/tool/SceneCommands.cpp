// The commands that run and draw a scene: step, render, animate.
#include <QString>
#include <memory>
#include <utility>

#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "platform/qt/BitmapImage.h"
#include "platform/qt/TextFile.h"
#include "recording/AnimationFile.h"
#include "recording/PictureFile.h"
#include "scene/MotionOverlay.h"
#include "scene/UnitMassSpring.h"
#include "tool/Animate.h"
#include "tool/Commands.h"
#include "tool/ProgressLine.h"
#include "tool/ToolFiles.h"

namespace {

// The default -1 stands for no vertex and is also the lowest value the commands accept when they
// read it. The upper end depends on the scene, so CheckIndex tests it after loading.
TOption VertexOption(const char* Name, const char* Help) {
  return Valued(Name, TValueKind::Integer, "INDEX", Help, "-1");
}

// The options are read before the surface is made and the scene loaded, so a wrong value is
// reported before any long work. With --steps 0 the loop does not run and the loaded scene is
// written straight back as text.
void RunStep(const TArguments& Arguments, TToolStreams& Streams) {
  const int Steps = Arguments.Integer("--steps", 0);
  const bool Draw = Arguments.Has("--draw");
  int Width = 0, Height = 0;
  // With --draw a bitmap of this size is really made, so the size is read through ImageSize, as
  // render and animate do. Otherwise the size only bounds a surface that paints nothing.
  if (Draw)
    Arguments.ImageSize(Width, Height);
  else
    Arguments.Size(Width, Height);
  const double Dt = Arguments.Real("--dt");
  const bool Tearing = Arguments.Switch("--tearing");
  const int Dragged = Arguments.Integer("--dragged", -1);
  // Set before loading, because the numbers of the scene text are read with this separator as well
  // as written with it.
  FormatSettings.DecimalSeparator = Arguments.DecimalSeparator();

  std::unique_ptr<TImage> Image;
  if (Draw) {
    // Qt's application object has to exist before the bitmap is painted on; it is asked for here
    // only when there is a bitmap.
    EnsureGuiApplication();
    auto Bitmap = std::make_unique<TBitmapImage>();
    Bitmap->SetSize(Width, Height);
    Image = std::move(Bitmap);
  } else {
    Image = std::make_unique<TNullImage>(Width, Height);
  }
  // The scene gets a bare pointer while Image keeps the ownership. Image is declared first and so
  // destroyed last, which keeps the surface alive as long as the scene.
  TMassSpring Scene(Image.get());
  LoadCommandScene(Scene, Arguments, Streams);
  // Possible only now that the number of vertices is known: in a scene of 4 vertices 3 passes, 4
  // is refused, and -1 passes as no vertex.
  CheckIndex("--dragged", Dragged, Scene);
  Scene.SetDragged(Dragged);
  // Steps are numbered from 1, and the number is handed to NumberedStep together with the
  // settings, so the count must not start from 0.
  for (int I = 1; I <= Steps; ++I) NumberedStep(Scene, Tearing, Dt, I);
  // A bar of its own for the writing, left null when no progress is wanted. It lives until the
  // function returns, and its destructor then ends the line if one was shown.
  std::unique_ptr<TTerminalProgress> Bar;
  if (Streams.Progress != nullptr) Bar = std::make_unique<TTerminalProgress>(*Streams.Progress, "zápis");
  WriteOutput(Arguments, Streams, Scene.SaveToText(Bar.get()) + "\r\n");
}

// The format is the ending's, known before any work. A name that cannot be
// written at all (a folder, a pipe, a folder that is not there) is refused
// for that.
void CheckFormat(const TArguments& Arguments, TFileKind Kind, const char* What) {
  const QString Out = QString::fromStdString(Arguments.Text("--out"));
  // A null format means that the ending belongs to no format of this kind. A known ending returns
  // here, without the test of whether the file can be written.
  if (FileFormatOf(Kind, Out) != nullptr) return;
  CheckWritableFile(Out);
  // Reached only when CheckWritableFile had no objection, so the ending is then the one thing left
  // to blame, and the message lists those that are accepted.
  throw EUsageError(std::string("--out: ") + What + " sa zapíše do súboru s koncovkou " + FileEndings(Kind) +
                    ", nie do „" + FileNameText(Out) + "“");
}

void RunRender(const TArguments& Arguments, TToolStreams& Streams) {
  int Width = 0, Height = 0;
  Arguments.ImageSize(Width, Height);
  const bool Weights = Arguments.Switch("--weights");
  const int Selected = Arguments.Integer("--selected", -1);
  const int Dragged = Arguments.Integer("--dragged", -1);
  FormatSettings.DecimalSeparator = Arguments.DecimalSeparator();

  // Width and Height stay the size of the surface, while the scale gives picture pixels for each
  // surface pixel: a surface of 100 x 50 at --zoom 2 becomes a picture of 200 x 100.
  const double Scale = Arguments.PictureScale(Width, Height);
  // The scene is given a pointer to this overlay, so the overlay is declared before it and
  // outlives it.
  TMotionOverlay Motion(StepSeconds);
  Motion.SetVelocities(Arguments.Switch("--velocities"));

  EnsureGuiApplication();
  TBitmapImage Image;
  Image.SetSize(Width, Height, Scale);
  TMassSpring Scene(&Image);
  // Without --velocities the scene gets no overlay at all and is drawn plain.
  if (Motion.Velocities()) Scene.SetOverlay(&Motion);
  LoadCommandScene(Scene, Arguments, Streams);
  CheckIndex("--selected", Selected, Scene);
  CheckIndex("--dragged", Dragged, Scene);
  Scene.SetSelected(Selected);
  Scene.SetDragged(Dragged);
  Scene.SetShowWeights(Weights);
  // The one drawing of the command, with no step taken before it. The selection, the dragged
  // vertex and the weights must be set by now to appear in the picture.
  Scene.Draw();
  if (!ToStandardOutput(Arguments)) {
    WritePicture(Image.Bitmap(), QString::fromStdString(Arguments.Text("--out")));
    return;
  }
  // Standard output has no ending: the first format's picture goes there.
  const TFileFormat& Format = *FileFormats(TFileKind::Picture).front();
  // The picture is encoded whole in memory first, so a failed encoding is reported before a single
  // byte reaches standard output.
  QByteArray Bytes;
  if (!EncodePicture(Image.Bitmap(), Format, Bytes))
    throw EInOutError(std::string("Štandardný výstup sa nedá zapísať: obrázok sa nedá zakódovať do ") +
                      Format.Name + ".");
  // The length is passed along because picture data may contain zero bytes, and no line end is
  // added as it is for scene text.
  WriteOutput(Arguments, Streams, std::string_view(Bytes.constData(), std::size_t(Bytes.size())));
}

// "-" is refused first, with a message of its own; CheckFormat would otherwise treat it as a file
// name without an ending.
void CheckAnimation(const TArguments& Arguments) {
  if (Arguments.Text("--out") == StandardStream)
    throw EUsageError("--out: animácia sa nezapisuje na štandardný výstup, len do súboru s koncovkou " +
                      FileEndings(TFileKind::Animation));
  CheckFormat(Arguments, TFileKind::Animation, "animácia");
}

// The progress bar goes to Streams.Progress when it is given (standard
// error on a terminal).
void RunAnimate(const TArguments& Arguments, TToolStreams& Streams) {
  TAnimationSettings Settings;
  Settings.Steps = Arguments.Integer("--steps", 0);
  Settings.Every = Arguments.Integer("--every", 1);
  int Width = 0, Height = 0;
  Arguments.ImageSize(Width, Height);
  Settings.Tearing = Arguments.Switch("--tearing");
  Settings.Weights = Arguments.Switch("--weights");
  Settings.Scale = Arguments.PictureScale(Width, Height);
  Settings.Paths = Arguments.Switch("--paths");
  Settings.Velocities = Arguments.Switch("--velocities");
  FormatSettings.DecimalSeparator = Arguments.DecimalSeparator();
  const QString Out = QString::fromStdString(Arguments.Text("--out"));
  // Relies on CheckAnimation having accepted the name, because the format is dereferenced without
  // a null test. The settings are judged together with the size and the format, and an empty
  // answer means that nothing is wrong; this comes before the scene is loaded.
  const std::string Problem = AnimationSettingsProblem(Settings, Width, Height, *AnimationFormatOf(Out));
  if (!Problem.empty()) throw EUsageError(Problem);

  EnsureGuiApplication();
  // The scene itself stands on a surface that paints nothing; WriteAnimation gets the scale and
  // the other drawing settings and sees to the frames.
  TNullImage Surface(Width, Height);
  TMassSpring Scene(&Surface);
  LoadCommandScene(Scene, Arguments, Streams);
  std::unique_ptr<TProgressBar> Bar;
  if (Streams.Progress != nullptr) Bar = std::make_unique<TProgressBar>(*Streams.Progress, Settings);
  WriteAnimation(Scene, Settings, Out, Bar.get());
}

// Shared by render and animate, as are the two options below, so that a word or a default cannot
// differ between a picture and an animation.
TOption WeightsOption() {
  return WordOption("--weights", {"on", "off"}, "či sa pri vrcholoch vypíšu ich hmotnosti", "on");
}

TOption VelocitiesOption() {
  return WordOption("--velocities", {"on", "off"},
                    "šípky rýchlosti pohybujúcich sa vrcholov a ich mierka v ľavom hornom rohu", "off");
}

TOption ZoomOption() {
  // The range from 0.25 to 8 is only wording of the help here; the declaration itself carries no
  // limits.
  return Valued("--zoom", TValueKind::Real, "Z",
                "pixelov obrázka na pixel plochy (zväčšenie, ostré), s desatinnou bodkou, od 0.25 do 8", "1");
}

}  // namespace

std::vector<TCommand> SceneCommands() {
  // Lends its default Steps and Every to both the options and the help of animate, so the two
  // agree when a default changes.
  const TAnimationSettings Animation;
  TCommand Step;
  Step.Name = "step";
  Step.Scene = "SÚBOR";
  Step.Options = Options(
      {{StepsOption(1), Valued("--dt", TValueKind::Real, "SEKUNDY", "čas jedného kroku, s desatinnou bodkou",
                               ShortestText(StepSeconds))},
       SimulationOptions(),
       PhysicsOptions(),
       {VertexOption("--dragged", "vrchol, ktorý drží myš: kroky ho nechajú na mieste; -1 žiadny")},
       SurfaceOptions(),
       {Flag("--draw", "po každom kroku prekreslí scénu do obrázka v pamäti, ako okno")}});
  Step.Help = "načíta scénu, vykoná N krokov simulácie (predvolene 1, s krokom " + ShortestText(StepSeconds) +
              " s a s odtrhávaním spojení) a vypíše scénu v textovom tvare súboru.\n"
              "--draw po každom kroku prekreslí scénu do obrázka v pamäti, ako okno.\n"
              "Scéna učebnicového modelu sa vypíše so svojimi nastaveniami fyziky: --physics newton a --steps 0 "
              "urobia zo scény súbor učebnicového modelu.";
  Step.Run = RunStep;

  TCommand Render;
  Render.Name = "render";
  Render.Scene = "SÚBOR";
  Render.Options = Options(
      {{Required(Valued("--out", TValueKind::File, "OBRÁZOK",
                        "súbor obrázka, formát podľa koncovky; „-“ je štandardný výstup (PNG)"),
                 "OBRÁZOK.png")},
       {WeightsOption(), VertexOption("--selected", "vrchol nakreslený s krúžkom výberu; -1 žiadny"),
        VertexOption("--dragged", "vrchol, ktorý drží myš; -1 žiadny"), VelocitiesOption(), ZoomOption()},
       PhysicsOptions(),
       SurfaceOptions()});
  Render.Help = "nakreslí scénu raz a uloží ju ako obrázok vo formáte podľa koncovky súboru: " +
                FileFormatList(TFileKind::Picture) +
                "; WebP bez strát. Na štandardný výstup (--out -) zapíše PNG.";
  // "-" is let through because RunRender picks the format for standard output itself; any other
  // name must end in a picture format.
  Render.Check = [](const TArguments& Arguments) {
    if (Arguments.Text("--out") != StandardStream) CheckFormat(Arguments, TFileKind::Picture, "obrázok");
  };
  Render.Run = RunRender;

  TCommand Animate;
  Animate.Name = "animate";
  Animate.Scene = "SÚBOR";
  Animate.Options = Options(
      {{Required(Valued("--out", TValueKind::File, "ANIMÁCIA", "súbor animácie, formát podľa koncovky"),
                 "ANIMÁCIA.webp"),
        StepsOption(Animation.Steps), EveryOption(Animation.Every, "počet krokov medzi dvoma snímkami")},
       SimulationOptions(),
       PhysicsOptions(),
       {WeightsOption(),
        WordOption("--paths", {"on", "off"}, "dráha každého pohybujúceho sa vrcholu (najviac prvých 100) za posledné 3 s", "off"),
        VelocitiesOption(), ZoomOption()},
       SurfaceOptions()});
  Animate.Help = "vykoná N krokov (predvolene " + std::to_string(Animation.Steps) + ") a každých K krokov (predvolene " +
                 std::to_string(Animation.Every) +
                 ") nakreslí snímku ako render; snímky uloží podľa koncovky súboru ako animáciu: " +
                 FileFormatList(TFileKind::Animation) + "; WebP bez strát. Snímka trvá K x " +
                 std::to_string(StepMilliseconds) + " ms.\nNa termináli ukazuje priebeh na chybovom výstupe.";
  Animate.Check = CheckAnimation;
  Animate.Run = RunAnimate;
  return {Step, Render, Animate};
}
