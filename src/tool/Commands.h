#pragma once
// Every command of the tool, declared in the file of its family, and the
// groups of options several of them take alike.
#include <vector>

#include "tool/Command.h"

// The commands in the order the usage lists them, and their families.
const std::vector<TCommand>& ToolCommands();
const std::vector<TCommandFamily>& ToolFamilies();

// The families' declarations (SceneCommands.cpp, TraceCommand.cpp,
// GenerateCommands.cpp).
std::vector<TCommand> SceneCommands();  // step, render, animate
TCommand TraceCommand();
std::vector<TCommand> GenerateCommands();
TCommandFamily GenerateFamily();

// --steps N and --every K with a command's own defaults.
TOption StepsOption(int Default);
TOption EveryOption(int Default, const char* Help);
// The drawing area: --size and --decimal-separator.
TOptionGroup SurfaceOptions();
// The simulation's switches: --tearing.
TOptionGroup SimulationOptions();
// The scene's physics: --physics original|newton and the textbook model's
// numbers, --spring-constant, --gravity, --damping, --scale, --restitution.
TOptionGroup PhysicsOptions();
// Sets the physics options given over the settings the scene's file gave;
// refuses a number out of its range, and a number given for a scene left in
// the original model, which has none, with an EUsageError naming the option.
void ApplyPhysicsOptions(const TArguments& Arguments, TMassSpring& Scene);
// The command's scene file loaded (LoadScene), then its physics options
// set over it.
void LoadCommandScene(TMassSpring& Scene, const TArguments& Arguments, TToolStreams& Streams);
