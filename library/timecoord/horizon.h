#pragma once
// Hour angle and declination to altitude and azimuth.

namespace nuvari {

void CalcAltAzm(double Platz, double hah, double ham, double has, double decd, double decm,
                double DecS, double& Alt, double& Azm);

}  // namespace nuvari
