#include "library/planets/planet_ephemeris.h"

#include <cmath>
#include <string>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/core/result_texts.h"
#include "library/core/runtime_error.h"
#include "library/core/text_io.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/planets/appearance.h"
#include "library/planets/element_file.h"
#include "library/planets/planet_position.h"
#include "library/timecoord/greenwich_time.h"

namespace nuvari {
namespace {

void WriteAngle(component::TextPtr& variable, double radians) {
  ResultText text;
  AppendAngleText(text, radians);
  WriteText(variable, text.view());
}

}  // namespace

void CalcPlanets(double Pie, const LocalInstant& local, double Ptz, std::int16_t IP,
                 component::TextPtr& HLongitude, component::TextPtr& HLatitude,
                 double& RadiusVector, component::TextPtr& GLongitude,
                 component::TextPtr& GLatitude, double& DisEarth, component::TextPtr& Ra,
                 component::TextPtr& Declination, double& AngularSize, double& Elongation,
                 double& Phase, double& Magnitude) {
  // The Greenwich instant of the local date and time; the system clock is never used here.
  const double D = GreenwichInstantOf(local, Ptz).day_number;
  const double T = D / kDaysPerCentury;
  // The whole file is read and closed before anything is computed or written.
  const ElementTable table = ReadElementTable(T);
  if (IP < 1 || IP > kPlanetCount) {
    ThrowInvalidCall("Invalid procedure call: CalcPlanets knows planets 1 to 8, not IP = " +
                     std::to_string(IP));
  }
  const int planet = IP;
  const PlanetPosition position = ComputePlanetPosition(Pie, D, planet, table);

  WriteAngle(HLongitude, position.l1);
  WriteAngle(HLatitude, position.psi1);
  RadiusVector = RoundToDecimals(position.r1, 5);
  WriteAngle(GLongitude, position.lambda);
  WriteAngle(GLatitude, position.beta);
  DisEarth = RoundToDecimals(position.delta1, 5);

  // Apparent place: nutation in longitude, then the annual aberration, with the latitude from
  // before its own correction in both steps.
  EphemerisContext context{Pie, D};
  double lambda = position.lambda + CalcRadians(InstantNutation(context).dpsi);
  double beta = position.beta;
  const double x = (position.LE + Pie) - lambda;
  const double beta_before = beta;
  lambda = lambda - 0.000099387 * std::cos(x) / std::cos(beta_before);
  beta = beta - 0.000099387 * std::sin(x) * std::sin(beta_before);

  const EquatorialPosition equatorial = EclipticToEquatorial(context, lambda, beta);
  {
    ResultText text;
    AppendRightAscensionText(text, equatorial.alpha);
    WriteText(Ra, text.view());
  }
  {
    ResultText text;
    AppendDeclinationText(text, equatorial.delta);
    WriteText(Declination, text.view());
  }

  const PlanetElements& elements = table.planet[static_cast<std::size_t>(planet)];
  Elongation = RoundToDecimals(ElongationDegrees(equatorial.cos_beta, lambda, position.LE), 2);
  AngularSize = RoundToDecimals(AngularSizeArcSeconds(elements.theta0, position.delta), 1);
  const double k = IlluminatedFraction(lambda, position.l_prime);
  Phase = RoundToDecimals(100 * k, 3);
  const double i = PhaseAngle(position.r1, position.delta1, position.R);
  Magnitude =
      RoundToDecimals(VisualMagnitude(planet, position.r1, position.delta1, elements.v0, i, k), 4);
}

}  // namespace nuvari
