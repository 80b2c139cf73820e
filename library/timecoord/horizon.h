#pragma once
// Hour angle and declination to altitude and azimuth.

namespace nuvari {

// Altitude and azimuth of an object.
//   Given:     Platz  observer's latitude, degrees north; hah ham has  hour angle (hours,
//              minutes, seconds); decd decm DecS  declination (degrees, minutes, seconds)
//   Returned:  Azm  azimuth, degrees from north through east, then Alt  altitude, degrees
//   Fails:     never; at a pole the azimuth is not-a-number while the altitude is computed.
void CalcAltAzm(double Platz, double hah, double ham, double has, double decd, double decm,
                double DecS, double& Alt, double& Azm);

}  // namespace nuvari
