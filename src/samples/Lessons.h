#pragma once
// The lessons of the textbook model (scene/Physics.h): small scenes, each
// with its physics settings, that show one law of mechanics. Their reals are
// whole numbers, so that their files read under either decimal separator.
#include "scene/UnitMassSpring.h"

// Two vertical spring oscillators side by side, hanging from fixed vertices
// at y = 60 on springs 150 px (1.5 m) long at rest, k = 50 N/m: masses 4 kg
// (at x = 240) and 1 kg (at x = 440), released from rest about 50 px below
// their equilibria. Their periods are 2π√(m/k), 1.7772 s and 0.8886 s.
void AddSpringOscillators(TMassSpring& Scene);
// A pendulum chain of five 1 kg vertices hanging from a fixed one at
// (340, 60), released from rest in a horizontal line, links 50 px long at
// rest and stiff (k = 2000 N/m), no damping: its total energy holds.
void AddSwingingChain(TMassSpring& Scene);
// Two masses, 1 kg at (200, 250) and 4 kg at (350, 250), on a spring 100 px
// long at rest, without gravity, thrown in opposite directions with opposite
// momenta (8 m/s up and 2 m/s down, k = 200 N/m): the pair spins about its
// centre of mass, which stays at (320, 250).
void AddFreePair(TMassSpring& Scene);
// Two balls of 1 kg, one dropped from 4 m above the ground at x = 340, one
// thrown sideways at 4 m/s from (100, 300), restitution 0.8: each bounce
// returns to e² = 0.64 of the height before.
void AddBouncingBalls(TMassSpring& Scene);
