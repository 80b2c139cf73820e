// The planetary ephemeris in a loop, and the element file alone: each call proves the kept parse
// with one status call on the file's path (the library's own calls look the name up in a handle of
// its folder) and evaluates the elements.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "library/core/fields.h"
#include "library/face/method_calls.h"
#include "library/planets/element_file.h"
#include "platform/component/text.h"

namespace {

// The benchmark program has the library's objects linked in, so the element file beside the
// program is not there: the copy beside libnuvari.so (bin/../lib) is read instead.
const std::string& ElementFile() {
  static const std::string path = [] {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string folder = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
    folder.resize(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/'));
    return folder + "/../lib/Planet.dat";
  }();
  return path;
}

void BM_CalcPlanets(benchmark::State& state) {
  nuvari::SetElementFileForTesting(ElementFile().c_str());
  const auto ip = static_cast<std::int16_t>(state.range(0));
  std::array<component::Text, 6> t;
  double numbers[6] = {};
  for (auto _ : state) {
    nuvari::CalcPlanetsCall(3.141592653589793, u"12/23/1997", u"12:15", 6, ip, *t[0].address(),
                            *t[1].address(), numbers[0], *t[2].address(), *t[3].address(),
                            numbers[1], *t[4].address(), *t[5].address(), numbers[2], numbers[3],
                            numbers[4], numbers[5], nuvari::kFalse);
    benchmark::DoNotOptimize(numbers[5]);
  }
  nuvari::SetElementFileForTesting(nullptr);
}
BENCHMARK(BM_CalcPlanets)->DenseRange(1, 8);

void BM_ReadElementTable(benchmark::State& state) {
  nuvari::SetElementFileForTesting(ElementFile().c_str());
  for (auto _ : state) {
    const nuvari::ElementTable table = nuvari::ReadElementTable(0.979);
    benchmark::DoNotOptimize(table.planet[4].L);
  }
  nuvari::SetElementFileForTesting(nullptr);
}
BENCHMARK(BM_ReadElementTable);

}  // namespace
