#pragma once
// How the planet looks from the Earth (elongation, size, phase, magnitude).
#include "library/planets/planet.h"

namespace nuvari {

// Elongation from the Sun, degrees, from the apparent geocentric longitude lambda, the cosine of
// the latitude as the equatorial conversion used it, and the Earth's heliocentric longitude LE.
double ElongationDegrees(double cos_beta, double lambda, double LE) noexcept;

// Angular size, seconds of arc: theta0 (at 1 astronomical unit) over the distance.
double AngularSizeArcSeconds(double theta0, double delta) noexcept;

// Illuminated fraction of the disc, 0..1, from the apparent geocentric longitude and the
// heliocentric longitude l' of the light-time pass.
double IlluminatedFraction(double lambda, double l_prime) noexcept;

// Phase angle Sun-planet-Earth, degrees, from the planet's distances r1 (Sun) and delta1
// (Earth) and the Sun-Earth distance R.
double PhaseAngle(double r1, double delta1, double R) noexcept;

// Visual magnitude of a planet by its rule; i the phase angle in degrees, k the illuminated
// fraction (Saturn's rule), v0 the element file's magnitude constant.
double VisualMagnitude(Planet planet, double r1, double delta1, double v0, double i,
                       double k) noexcept;

}  // namespace nuvari
