/*
 * Creates nuvari1 objects through the component layer and calls their methods with inputs chosen
 * by a call number. The first NewObject registers the built library in a private store, and later
 * ones go straight to creation. Each call struct works in two steps: Set(k) picks the inputs, then
 * Run passes the addresses of the struct's own fields.
 */
#include "bench/objects.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "bench/inputs.h"
#include "platform/component/activation.h"

namespace bench {
namespace {

// The private store's folder, removed with what the store left in it when the program ends.
struct StoreFolder {
  std::string path;
  // An empty path means no folder was made. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  ~StoreFolder() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void Register() {
  static StoreFolder folder;
  // Threads arriving together wait here until the first has finished the lambda, so none creates
  // an object before registration is complete.
  static const bool done = [] {
    // A writable array, because mkdtemp replaces the X's in place.
    char name[] = "/tmp/nuvari-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    folder.path = name;
    static std::string store = folder.path + "/registry";
    ::setenv("COMPONENT_REGISTRY", store.c_str(), 1);
    if (component::Failed(component::RegisterServerFile(NUVARI_LIBRARY_FILE, false))) {
      std::fprintf(stderr, "cannot register %s\n", NUVARI_LIBRARY_FILE);
      std::abort();
    }
    // Activation keeps a store only once it is older than 100 ms (till then each lookup reads
    // it again), and creation after the first object is what the benchmarks time.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return true;
  }();
  (void)done;
}

}  // namespace

// The bounds must match the 366 and 24 slots that the header gives as plain numbers; a larger
// kDays or kHours alone would write past the arrays.
InputTexts::InputTexts() {
  for (std::size_t k = 0; k < kDays; ++k) dates[k] = component::Text(Dates()[k]);
  for (std::size_t h = 0; h < kHours; ++h) times[h] = component::Text(Times()[h]);
}

component::Ptr<nuvari::_nuvari1> NewObject() {
  Register();
  component::Ptr<nuvari::_nuvari1> object;
  if (component::Failed(component::CreateInstance(nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid,
                                                  object.PutVoid()))) {
    std::abort();
  }
  return object;
}

// Only indexes and numbers change here, no text is built. For k = 400 the day is 34, the hour 16,
// the longitude 91.0 and the latitude 43.8.
void SunCall::Set(std::size_t k) {
  in.day = k % kDays;
  in.hour = k % kHours;
  plonz = Longitude(k);
  platz = Latitude(k);
}

component::HResult SunCall::Run(nuvari::_nuvari1& o) {
  component::Dispatch* none = nullptr;
  auto& t = texts;
  return o.CalcSun(in.pdate(), in.ptime(), &plonz, &ptz, &platz, pwe.address(),
                   userealtime.address(), pstd.address(), t[0].address(), &TrueDistance,
                   t[1].address(), t[2].address(), t[3].address(), t[4].address(), t[5].address(),
                   t[6].address(), t[7].address(), t[8].address(), t[9].address(), t[10].address(),
                   t[11].address(), t[12].address(), &edate, &none);
}

void MoonCall::Set(std::size_t k) {
  in.day = k % kDays;
  in.hour = k % kHours;
  lng = Longitude(k);
  platz = Latitude(k);
}

component::HResult MoonCall::Run(nuvari::_nuvari1& o) {
  component::Dispatch* none = nullptr;
  auto& t = texts;
  return o.CalcMoon(in.pdate(), in.ptime(), &lng, &ptz, &platz, pwe.address(), t[0].address(),
                    t[1].address(), t[2].address(), t[3].address(), &Distancetomoon, t[4].address(),
                    &Phase, t[5].address(), t[6].address(), t[7].address(), t[8].address(),
                    t[9].address(), &edate, &none);
}

// Since 8 divides 24, the planet is tied to the hour: hours 7, 15 and 23 go with planet 8.
void PlanetsCall::Set(std::size_t k) {
  in.day = k % kDays;
  in.hour = k % kHours;
  lng = Longitude(k);
  platz = Latitude(k);
  ip = Planet(k);
}

component::HResult PlanetsCall::Run(nuvari::_nuvari1& o) {
  component::Dispatch* none = nullptr;
  auto& t = texts;
  // The numbers are interleaved with the texts in the method's own parameter order: n[0] follows
  // two texts, n[1] two more, and n[2] to n[5] come together after the last.
  auto* n = numbers;
  return o.CalcPlanets(in.pdate(), in.ptime(), &lng, &ptz, &platz, pwe.address(), planet.address(),
                       &ip, t[0].address(), t[1].address(), &n[0], t[2].address(), t[3].address(),
                       &n[1], t[4].address(), t[5].address(), &n[2], &n[3], &n[4], &n[5], &edate,
                       &none);
}

}  // namespace bench
