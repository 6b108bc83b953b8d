// The physics options of the commands that run a scene: the textbook model
// chosen on the command line, its numbers overriding the file's, the record
// step writes, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "ToolRun.h"

namespace {

// Checks how physics options on the command line combine with the settings a scene file carries.
// Each test writes its scenes to files, runs a command on them and compares the status and the
// text it gives. The lone vertex has no springs, so gravity alone can move it here and the
// expected numbers can be worked out by hand. Its fields are x 300, y 100, mass 1, a velocity of 0
// and 0, and a count of 0 springs.
const std::string Lone = "%300#100#1#0#0#0#";
// The record step writes ahead of the vertices when newton is chosen for a file without settings
// and no other option changes a value.
const std::string Defaults = "%fyzika#newton#k#50#g#9.81#b#0#e#0.8#S#100#";

class PhysicsOptions : public TToolTest {};

}  // namespace

TEST_F(PhysicsOptions, StepWritesTheSceneWithTheSettingsInEffect) {
  const std::string Original = File("lone.txt", Lone);
  const std::string Moon = File("moon.txt", "%fyzika#newton#k#12.5#g#1.62#b#0.25#e#0.5#S#40#" + Lone);
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Out;
  };
  // Without --steps the command makes one step. In the free fall case the speed gained is g S Dt²
  // = 9.81 * 100 * 0.005² = 0.024525 px per step, twice the distance fallen. Choosing the original
  // model for a file with settings drops its record from the output.
  const TCase Cases[] = {
      {{"step", Original, "--steps", "0", "--physics", "newton"}, Defaults + Lone},
      // One tick of free fall from rest: g S Dt² / 2 = 0.0122625 px down.
      {{"step", Original, "--physics", "newton"}, Defaults + "%300#100.0122625#1#0#0.024525#0#"},
      {{"step", Original, "--steps", "0", "--physics=newton", "--gravity=3.71", "--spring-constant", "400",
        "--damping", "0.5", "--scale", "250", "--restitution", "1"},
       "%fyzika#newton#k#400#g#3.71#b#0.5#e#1#S#250#" + Lone},
      // The file's settings stay where no option overrides them.
      {{"step", Moon, "--steps", "0", "--gravity", "0"}, "%fyzika#newton#k#12.5#g#0#b#0.25#e#0.5#S#40#" + Lone},
      {{"step", Moon, "--steps", "0", "--physics", "original"}, Lone},
      {{"step", Moon, "--steps", "2", "--gravity", "0"}, "%fyzika#newton#k#12.5#g#0#b#0.25#e#0.5#S#40#" + Lone},
      {{"step", Original, "--steps", "0"}, Lone},
  };
  for (const TCase& Case : Cases) {
    std::vector<std::string> Arguments = Case.Arguments;
    // Fixes the decimal point that the expected strings use, so the comparison does not hang on
    // the default separator.
    Arguments.insert(Arguments.end(), {"--decimal-separator", "."});
    const TRun Result = Run(Arguments);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, Case.Out + "\r\n") << Arguments[2] << " " << Arguments[3];
  }
}

TEST_F(PhysicsOptions, TraceRenderAndAnimateRunTheModelChosen) {
  const std::string Original = File("lone.txt", Lone);
  // Without gravity the lone vertex stays; in the original model it falls.
  const TRun Still = Run({"trace", Original, "--steps", "2", "--physics", "newton", "--gravity", "0"});
  // Two steps give three rows, as the starting state is row 0. A step lasts 0.005 s, so step 2
  // stands at 0.01.
  ASSERT_EQ(Still.Status, 0) << Still.Err;
  // The columns named with their units.
  EXPECT_EQ(Still.Out, "step,time_s,vertex,mass_kg,x_px,y_px,vx_px_per_step,vy_px_per_step\n0,0,0,1,300,100,0,0\n"
                       "1,0.005,0,1,300,100,0,0\n2,0.01,0,1,300,100,0,0\n");
  // The same trace without the options has to differ, or the still vertex above would not show
  // that they took effect.
  EXPECT_NE(Run({"trace", Original, "--steps", "2"}).Out, Still.Out);

  const TRun Picture = Run({"render", Original, "--out", Path("lone.png"), "--physics", "newton"});
  EXPECT_EQ(Picture.Status, 0) << Picture.Err;
  const TRun Animation = Run({"animate", Original, "--out", Path("lone.webp"), "--steps", "4", "--physics",
                              "newton", "--restitution", "0.5"});
  EXPECT_EQ(Animation.Status, 0) << Animation.Err;
  // For the picture and the animation only success is checked, and here that the file exists, not
  // what the frames show.
  EXPECT_NE(Read("lone.webp"), "<missing>");
}

TEST_F(PhysicsOptions, AWrongValueIsRefusedNamingTheOptionAndWritesNothing) {
  const std::string Original = File("lone.txt", Lone);
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Err;
  };
  // The ends of a range belong to it: the first test has a gravity of 0 and a restitution of 1
  // accepted, while 150 and 1.5 are refused here. A physics number without newton is refused for a
  // scene in the original model, even though 1.62 itself is in range.
  const TCase Cases[] = {
      {{"step", Original, "--gravity", "1.62"},
       "--gravity: platí len pre učebnicový model; scéna je v pôvodnom modeli, zvoľte --physics newton"},
      {{"trace", Original, "--physics", "newton", "--gravity", "150"},
       "--gravity: g (gravitačné zrýchlenie) musí byť od 0 do 100 m/s², nie 150."},
      {{"step", Original, "--physics", "newton", "--restitution", "1.5"},
       "--restitution: e (koeficient odrazu) musí byť od 0 do 1, nie 1.5."},
      {{"step", Original, "--physics", "newton", "--scale", "0.5"},
       "--scale: S (mierka) musí byť od 1 do 100000 px/m, nie 0.5."},
      {{"step", Original, "--physics", "newton", "--damping", "-1"},
       "--damping: b (tlmenie) musí byť od 0 do 100 1/s, nie -1."},
      {{"step", Original, "--physics", "newton", "--spring-constant", "1,5"},
       "--spring-constant: „1,5“ nie je reálne číslo (s desatinnou bodkou)"},
      {{"step", Original, "--physics", "einstein"}, "--physics: „einstein“ nie je original ani newton"},
  };
  for (const TCase& Case : Cases) {
    std::vector<std::string> Arguments = Case.Arguments;
    Arguments.insert(Arguments.end(), {"--decimal-separator", "."});
    const TRun Result = Run(Arguments);
    EXPECT_EQ(Result.Status, 1);
    // This holds for trace as well, whose output otherwise starts with a line of column names, so
    // the refusal has to come before any output.
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, "massspring-sim: " + Case.Err + "\n");
  }
}
