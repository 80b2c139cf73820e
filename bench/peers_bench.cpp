// nuvari beside two peers, on the same inputs in the same run (built with -DNUVARI_BENCH_PEERS=ON):
// libnova's solar and lunar positions with their rising and setting, and one planet's position
// (the planet of the call, Mercury to Pluto); ERFA's Earth (from which the Sun's geocentric
// place follows), Moon and planet (Mercury to Neptune) with no rise or set, which it does not give.
#include <benchmark/benchmark.h>
#include <erfa.h>
#include <libnova/libnova.h>

#include <cstddef>
#include <cstdint>

#include "bench/inputs.h"
#include "bench/objects.h"

namespace {

// Call k's instant as a Julian day: the date of bench::Dates() and the time of bench::Times().
double JulianDay(std::size_t k) {
  return 2450783.5 + static_cast<double>(k % bench::kDays) +
         (static_cast<double>(k % bench::kHours) + 0.5) / 24.0;
}

ln_lnlat_posn Observer(std::size_t k) {
  ln_lnlat_posn o;
  o.lng = -bench::Longitude(k);  // east positive
  o.lat = bench::Latitude(k);
  return o;
}

template <class Call>
void Nuvari(benchmark::State& state) {
  const component::Ptr<nuvari::_nuvari1> object = bench::NewObject();
  Call call;
  std::size_t k = 0;
  for (auto _ : state) {
    call.Set(k++);
    if (component::Failed(call.Run(*object.get()))) state.SkipWithError("the call failed");
  }
}
BENCHMARK(Nuvari<bench::SunCall>)->Name("BM_nuvari_CalcSun");
BENCHMARK(Nuvari<bench::MoonCall>)->Name("BM_nuvari_CalcMoon");
BENCHMARK(Nuvari<bench::PlanetsCall>)->Name("BM_nuvari_CalcPlanets");

// The eight planets at one instant: eight calls on the inputs of call k, Mercury to Pluto.
void BM_nuvari_EightPlanets(benchmark::State& state) {
  const component::Ptr<nuvari::_nuvari1> object = bench::NewObject();
  bench::PlanetsCall call;
  std::size_t k = 0;
  for (auto _ : state) {
    call.Set(k);
    for (std::int16_t planet = 1; planet <= 8; ++planet) {
      call.ip = planet;
      if (component::Failed(call.Run(*object.get()))) state.SkipWithError("the call failed");
    }
    k += 8;
  }
}
BENCHMARK(BM_nuvari_EightPlanets);

void BM_libnova_SunWithRiseSet(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) {
    ln_equ_posn position;
    ln_rst_time rst;
    ln_lnlat_posn observer = Observer(k);
    ln_get_solar_equ_coords(JulianDay(k), &position);
    benchmark::DoNotOptimize(ln_get_solar_rst(JulianDay(k), &observer, &rst));
    benchmark::DoNotOptimize(position.ra + rst.rise);
    ++k;
  }
}
BENCHMARK(BM_libnova_SunWithRiseSet);

void BM_libnova_MoonWithRiseSet(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) {
    ln_equ_posn position;
    ln_rst_time rst;
    ln_lnlat_posn observer = Observer(k);
    ln_get_lunar_equ_coords(JulianDay(k), &position);
    benchmark::DoNotOptimize(ln_get_lunar_rst(JulianDay(k), &observer, &rst));
    benchmark::DoNotOptimize(position.ra + rst.rise);
    ++k;
  }
}
BENCHMARK(BM_libnova_MoonWithRiseSet);

void BM_libnova_Planet(benchmark::State& state) {
  using Position = void (*)(double, ln_equ_posn*);
  constexpr Position kPlanets[8] = {ln_get_mercury_equ_coords, ln_get_venus_equ_coords,
                                    ln_get_mars_equ_coords,    ln_get_jupiter_equ_coords,
                                    ln_get_saturn_equ_coords,  ln_get_uranus_equ_coords,
                                    ln_get_neptune_equ_coords, ln_get_pluto_equ_coords};
  std::size_t k = 0;
  for (auto _ : state) {
    ln_equ_posn position;
    kPlanets[bench::Planet(k) - 1](JulianDay(k), &position);
    benchmark::DoNotOptimize(position.ra);
    ++k;
  }
}
BENCHMARK(BM_libnova_Planet);

void BM_libnova_EightPlanets(benchmark::State& state) {
  using Position = void (*)(double, ln_equ_posn*);
  constexpr Position kPlanets[8] = {ln_get_mercury_equ_coords, ln_get_venus_equ_coords,
                                    ln_get_mars_equ_coords,    ln_get_jupiter_equ_coords,
                                    ln_get_saturn_equ_coords,  ln_get_uranus_equ_coords,
                                    ln_get_neptune_equ_coords, ln_get_pluto_equ_coords};
  std::size_t k = 0;
  for (auto _ : state) {
    for (const Position position_of : kPlanets) {
      ln_equ_posn position;
      position_of(JulianDay(k), &position);
      benchmark::DoNotOptimize(position.ra);
    }
    k += 8;
  }
}
BENCHMARK(BM_libnova_EightPlanets);

void BM_erfa_Sun(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) {
    double heliocentric[2][3], barycentric[2][3];
    benchmark::DoNotOptimize(eraEpv00(JulianDay(k), 0, heliocentric, barycentric));
    double ra = 0, dec = 0;
    double sun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
    eraC2s(sun, &ra, &dec);
    benchmark::DoNotOptimize(ra + dec);
    ++k;
  }
}
BENCHMARK(BM_erfa_Sun);

void BM_erfa_Moon(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) {
    double pv[2][3];
    eraMoon98(JulianDay(k), 0, pv);
    double ra = 0, dec = 0;
    eraC2s(pv[0], &ra, &dec);
    benchmark::DoNotOptimize(ra + dec);
    ++k;
  }
}
BENCHMARK(BM_erfa_Moon);

void BM_erfa_Planet(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) {
    double pv[2][3];
    const int planet = bench::Planet(k) == 8 ? 7 : bench::Planet(k);  // no Pluto in ERFA
    benchmark::DoNotOptimize(eraPlan94(JulianDay(k), 0, planet, pv));
    benchmark::DoNotOptimize(pv[0][0]);
    ++k;
  }
}
BENCHMARK(BM_erfa_Planet);

// ERFA's eight bodies at one instant: Mercury to Neptune with the Earth-Moon barycentre (no
// Pluto).
void BM_erfa_EightPlanets(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) {
    for (int planet = 1; planet <= 8; ++planet) {
      double pv[2][3];
      benchmark::DoNotOptimize(eraPlan94(JulianDay(k), 0, planet, pv));
      benchmark::DoNotOptimize(pv[0][0]);
    }
    k += 8;
  }
}
BENCHMARK(BM_erfa_EightPlanets);

}  // namespace
