#pragma once
// Textbook-model settings with every number off its start value, and the
// physics record they are written as (with a point).
#include <string>

#include "scene/Physics.h"

inline TPhysicsSettings MoonPhysics() {
  TPhysicsSettings Settings = NewtonPhysics();
  Settings.SpringConstant = 12.5;
  Settings.Gravity = 1.62;
  Settings.Damping = 0.25;
  Settings.Restitution = 0.5;
  Settings.Scale = 40;
  return Settings;
}

inline const std::string MoonRecord = "%fyzika#newton#k#12.5#g#1.62#b#0.25#e#0.5#S#40#";
