#pragma once
// The effect kinds of a picture element (Scn scene players, Ps sprite systems, Psb beam systems): how
// the loader makes them, and how a set advances, draws, fires and stops them (an owned one goes as its
// element's ReleaseScenePlayer, ReleaseParticles or ReleaseBeams says). A description
// or scene that does not load gives no object (null), and the loader then adds no element.
#include "gui/picture_element.h"

class CSceneAnimation;
class CParticleSystem;
class CBeamParticleSystem;

namespace picture_effects {

// A player over the cached scene, or null when the scene does not load; fps 0 keeps the default rate.
CSceneAnimation* MakeScenePlayer(const char* sceneFile, double fps, bool loop);
// A sprite system bound to the cached description, moved to (x, y), fired when asked; null when the
// description does not load.
CParticleSystem* MakeParticles(const char* descriptionFile, double x, double y, bool fire);
// A beam system bound to the cached description, its emitter at (x, y), fired when asked; null when the
// description does not load.
CBeamParticleSystem* MakeBeams(const char* descriptionFile, double x, double y, bool fire);

// One frame: a visible scene advances; particle systems run whether visible or not.
void Update(PictureElement& e, double dt);
// Draws at the element's drawing place, alpha and angle (the element's scale for scenes).
void Render(const PictureElement& e, double x, double y, double alpha, double angle);
// Ps: Fire; Psb: Fire with the emitter at the element's drawing place (x, y).
void Fire(PictureElement& e, double x, double y);
// Stops emitting; the live particles keep living.
void Stop(PictureElement& e);

}  // namespace picture_effects
