// Every public method of nuvari1 through the function table of an object of the built
// libnuvari.so, with inputs that change from call to call; the three ephemerides also on one
// thread per core (each thread its own object) and late-bound through Dispatch::Invoke; object
// creation and release; the demonstration's Sun ephemeris loop.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/inputs.h"
#include "bench/objects.h"
#include "bench/threads.h"
#include "platform/component/activation.h"
#include "platform/component/variant.h"
#include "sample/handlers.h"

namespace {

using component::Dispatch;
using component::Text;
using nuvari::_nuvari1;

// Counts the calls that fail, which would measure the failure and not the method.
void Check(benchmark::State& state, component::HResult hr) {
  // Success passes straight through. On failure the run is only marked as failed: SkipWithError
  // does not leave the benchmark loop, so a caller inside the loop must break by itself.
  if (component::Failed(hr)) {
    // Takes the error information the failed call left behind, so that it does not linger after
    // this run; the text itself is not used here.
    component::TakeErrorInfo();
    state.SkipWithError("the call failed");
  }
}

double Varied(std::size_t k, double first, double step, std::size_t period) {
  return first + step * static_cast<double>(k % period);
}

// One method: `call(object, k)` makes call k and gives its code.
template <class Call>
void Method(benchmark::State& state, Call call) {
  // Made before the loop, so creation is not timed; the pointer holds the object until the
  // function returns.
  const component::Ptr<_nuvari1> object = bench::NewObject();
  std::size_t k = 0;
  for (auto _ : state) {
    // The number of the call goes in before it is raised, so the first call gets k = 0. The object
    // is reused, so whatever state it keeps carries over from one call to the next.
    const component::HResult hr = call(*object.get(), k++);
    if (component::Failed(hr)) {
      Check(state, hr);
      // Needed because Check only marks the run; without it the loop would go on timing failing
      // calls.
      break;
    }
  }
}

void BM_Table_Pie(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t k) {
    double pie = 0;
    // One iteration is two calls through the table, the setter and then the getter, so the
    // reported time covers both. The value moves from 3.14 to 3.1499 in a hundred steps.
    o.put_Pie(Varied(k, 3.14, 0.0001, 100));
    const component::HResult hr = o.get_Pie(&pie);
    // Makes the result count as used, so the compiler cannot drop the work that leads to it. The
    // other benchmarks do this with one of their outputs for the same reason.
    benchmark::DoNotOptimize(pie);
    return hr;
  });
}
BENCHMARK(BM_Table_Pie);

// The methods of one number in, one number out.
template <component::HResult (_nuvari1::*method)(double*, double*) noexcept>
void OneNumber(benchmark::State& state, double first, double step) {
  Method(state, [first, step](_nuvari1& o, std::size_t k) {
    // Both variables are new in each call. The method gets their addresses, so anything it wrote
    // to w could not leak into the next input.
    double w = Varied(k, first, step, 1000), result = 0;
    // The method is a template argument, known when compiling, so each benchmark below gets its
    // own copy of this code with the member fixed in it.
    const component::HResult hr = (o.*method)(&w, &result);
    benchmark::DoNotOptimize(result);
    return hr;
  });
}
// The inputs stay strictly between -1 and 1: from -0.99 to 0.98802.
void BM_Table_CalcASN(benchmark::State& s) { OneNumber<&_nuvari1::CalcASN>(s, -0.99, 0.00198); }
void BM_Table_CalcACS(benchmark::State& s) { OneNumber<&_nuvari1::CalcACS>(s, -0.99, 0.00198); }
// From -720 to 718.56, so both signs and more than one full turn of 360 each way are covered.
void BM_Table_CalcLif(benchmark::State& s) { OneNumber<&_nuvari1::CalcLif>(s, -720, 1.44); }
void BM_Table_CalcRadians(benchmark::State& s) { OneNumber<&_nuvari1::CalcRadians>(s, -360, 0.72); }
void BM_Table_CalcDegrees(benchmark::State& s) { OneNumber<&_nuvari1::CalcDegrees>(s, -6, 0.012); }
// From 0.5 to 3696.8; the start must stay above zero, as a logarithm has no value at zero or
// below.
void BM_Table_Log10(benchmark::State& s) { OneNumber<&_nuvari1::Log10>(s, 0.5, 3.7); }
BENCHMARK(BM_Table_CalcASN);
BENCHMARK(BM_Table_CalcACS);
BENCHMARK(BM_Table_CalcLif);
BENCHMARK(BM_Table_CalcRadians);
BENCHMARK(BM_Table_CalcDegrees);
BENCHMARK(BM_Table_Log10);

void BM_Table_CalcITG(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t k) {
    // The flag alternates between 0 and 1. Since 1000 is even, each w keeps the same flag on every
    // round: k = 3 and k = 1003 both give -49.7 with flag 1.
    double w = Varied(k, -50, 0.1, 1000), flag = static_cast<double>(k % 2), result = 0;
    const component::HResult hr = o.CalcITG(&w, &flag, &result);
    benchmark::DoNotOptimize(result);
    return hr;
  });
}
BENCHMARK(BM_Table_CalcITG);

void BM_Table_CalcAltAzm(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t k) {
    // The hours run through 0 to 23 and the degrees on the next line through -30 to 30 in 21
    // steps, so this pair repeats only after 168 calls.
    double platz = bench::Latitude(k), hah = static_cast<double>(k % 24), ham = 15, has = 0;
    double decd = Varied(k, -30, 3, 21), decm = 10, decs = 5, alt = 0, azm = 0;
    // A null pointer in a variable of its own, because the parameter takes the address of a
    // pointer and not the pointer itself.
    Dispatch* none = nullptr;
    const component::HResult hr =
        o.CalcAltAzm(&platz, &hah, &ham, &has, &decd, &decm, &decs, &alt, &azm, &none);
    benchmark::DoNotOptimize(azm);
    return hr;
  });
}
BENCHMARK(BM_Table_CalcAltAzm);

void BM_Table_CalcCalendarDate(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t k) {
    // The step of 1.25 moves the fraction as well as the day: 30000.5, 30001.75, 30003.0,
    // 30004.25. The last of the 20000 values is 54999.25.
    double djd = Varied(k, 30000.5, 1.25, 20000), dy = 0;
    std::int16_t yr = 0, mn = 0;
    Dispatch* none = nullptr;
    const component::HResult hr = o.CalcCalendarDate(&djd, &yr, &mn, &dy, &none);
    benchmark::DoNotOptimize(dy);
    return hr;
  });
}
BENCHMARK(BM_Table_CalcCalendarDate);

void BM_Table_CalcJulian(benchmark::State& state) {
  // Built once outside the loop, so making the text is not timed; the lambda can hold it by
  // reference because Method finishes all its calls before it returns.
  Text clear(u"Y");
  Method(state, [&clear](_nuvari1& o, std::size_t k) {
    // Days stop at 28, which every month has, so no combination is an invalid date. For example k
    // = 13 gives day 14, month 2, year 1913.
    double day = static_cast<double>(1 + k % 28), djd = 0;
    std::int16_t month = static_cast<std::int16_t>(1 + k % 12);
    std::int16_t year = static_cast<std::int16_t>(1900 + k % 200);
    Dispatch* none = nullptr;
    const component::HResult hr = o.CalcJulian(&day, &month, &year, &djd, clear.address(), &none);
    benchmark::DoNotOptimize(djd);
    return hr;
  });
}
BENCHMARK(BM_Table_CalcJulian);

// The methods with date and time texts read them from the call's own set of inputs.
template <class Call>
void WithTexts(benchmark::State& state, Call call) {
  bench::InputTexts in;
  Method(state, [&in, &call](_nuvari1& o, std::size_t k) {
    // The day and hour must be set before the call, since pdate() and ptime() take no argument and
    // the choice of texts travels in these two fields.
    in.day = k % bench::kDays;
    in.hour = k % bench::kHours;
    return call(o, in, k);
  });
}

void BM_Table_CalcHourAngle(benchmark::State& state) {
  Text pstd(u"D"), pwe(u"W"), userealtime(u"N");
  WithTexts(state, [&](_nuvari1& o, bench::InputTexts& in, std::size_t k) {
    double lng = bench::Longitude(k), ptz = 5, rah = static_cast<double>(k % 24), ram = 15;
    double ras = 0, hah = 0, ham = 0, has = 0;
    Dispatch* none = nullptr;
    const component::HResult hr = o.CalcHourAngle(in.pdate(), in.ptime(), pstd.address(),
                                                  pwe.address(), userealtime.address(), &lng, &ptz,
                                                  &rah, &ram, &ras, &hah, &ham, &has, &none);
    benchmark::DoNotOptimize(has);
    return hr;
  });
}
BENCHMARK(BM_Table_CalcHourAngle);

void BM_Table_Chart(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t k) {
    // The 24 hours and the 41 degree values, -80 to 80 in steps of 4, have no common factor, so
    // 984 different pairs pass before one repeats.
    double h = static_cast<double>(k % 24), mr = 20, d = Varied(k, -80, 4, 41), md = 15;
    std::int16_t s = 0, u = 0;
    Dispatch* none = nullptr;
    const component::HResult hr = o.Chart(&h, &mr, &d, &md, &s, &u, &none);
    benchmark::DoNotOptimize(u);
    return hr;
  });
}
BENCHMARK(BM_Table_Chart);

void BM_Table_ConvertToGMT(benchmark::State& state) {
  Text userealtime(u"N");
  WithTexts(state, [&](_nuvari1& o, bench::InputTexts& in, std::size_t k) {
    double ptz = static_cast<double>(k % 12), h = 0, m = 0, mo = 0, d = 0, y = 0;
    std::int16_t edate = 0, nd = 0, pd = 0;
    Dispatch* none = nullptr;
    const component::HResult hr =
        o.ConvertToGMT(userealtime.address(), in.pdate(), in.ptime(), &ptz, &edate, &h, &m, &mo, &d,
                       &y, &nd, &pd, &none);
    benchmark::DoNotOptimize(y);
    return hr;
  });
}
BENCHMARK(BM_Table_ConvertToGMT);

void BM_Table_Gtime(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t k) {
    // The time stays within one day: 63 steps of 0.37 end at 23.31. The day again stops at 28, to
    // be valid in every month.
    double tim = Varied(k, 0, 0.37, 64), dy = static_cast<double>(1 + k % 28);
    std::int16_t yr = static_cast<std::int16_t>(1950 + k % 100);
    std::int16_t mn = static_cast<std::int16_t>(1 + k % 12);
    double gtm = 0, sw2 = 0, hs = 0, ms = 0, ss = 0;
    Dispatch* none = nullptr;
    const component::HResult hr = o.Gtime(&tim, &yr, &mn, &dy, &gtm, &sw2, &hs, &ms, &ss, &none);
    benchmark::DoNotOptimize(ss);
    return hr;
  });
}
BENCHMARK(BM_Table_Gtime);

void BM_Table_RiseSet(benchmark::State& state) {
  // The two output texts live across calls, so from the second call on the method is handed
  // variables that hold what the previous call left there, as with a host that reuses its
  // variables.
  Text pstd(u"D"), userealtime(u"N"), rise, set;
  WithTexts(state, [&](_nuvari1& o, bench::InputTexts& in, std::size_t k) {
    double lng = bench::Longitude(k), platz = bench::Latitude(k), ptz = 5;
    double rah = static_cast<double>(k % 24), ram = 22, ras = 0;
    double decd = Varied(k, -20, 2, 21), decm = 14, decs = 0;
    float err1 = 0;
    Dispatch* none = nullptr;
    const component::HResult hr =
        o.RiseSet(&lng, pstd.address(), in.pdate(), &platz, &ptz, userealtime.address(), &rah, &ram,
                  &ras, &decd, &decm, &decs, &err1, rise.address(), set.address(), &none);
    benchmark::DoNotOptimize(err1);
    return hr;
  });
}
BENCHMARK(BM_Table_RiseSet);

void BM_Table_ConvertFromDecimal(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t k) {
    // Goes from -179.9 to 178.741, so negative and positive values are both converted.
    double x = Varied(k, -179.9, 0.359, 1000), xs = 0, xm = 0, xd = 0;
    Dispatch* none = nullptr;
    const component::HResult hr = o.ConvertFromDecimal(&x, &xs, &xm, &xd, &none);
    benchmark::DoNotOptimize(xs);
    return hr;
  });
}
BENCHMARK(BM_Table_ConvertFromDecimal);

void BM_Table_ConvertToDecimal(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t k) {
    // Sixty values of xs against 181 of xd, -90 to 90, give 10860 different inputs before the
    // first repeats.
    double xs = static_cast<double>(k % 60), xm = 35, xd = Varied(k, -90, 1, 181), x = 0;
    Dispatch* none = nullptr;
    const component::HResult hr = o.ConvertToDecimal(&xs, &xm, &xd, &x, &none);
    benchmark::DoNotOptimize(x);
    return hr;
  });
}
BENCHMARK(BM_Table_ConvertToDecimal);

void BM_Table_Precession(benchmark::State& state) {
  // The year is passed as text, so the fifty texts for 1980 to 2029 are prepared here and the loop
  // only picks one; otherwise their allocation would be timed with the method.
  std::array<Text, 50> years;
  for (std::size_t y = 0; y < years.size(); ++y) {
    const auto n = static_cast<int>(1980 + y);
    // Picks out the four decimal digits: 1997 gives 1, 19 % 10 = 9, 199 % 10 = 9 and 7. It holds
    // for years 1000 to 9999. The casts are needed because adding an int to a char16_t gives an
    // int, which a braced list does not narrow silently.
    years[y] = Text(std::u16string{
        static_cast<char16_t>(u'0' + n / 1000), static_cast<char16_t>(u'0' + (n / 100) % 10),
        static_cast<char16_t>(u'0' + (n / 10) % 10), static_cast<char16_t>(u'0' + n % 10)});
  }
  Text pmonth(u"1"), pday(u"2");
  Method(state, [&](_nuvari1& o, std::size_t k) {
    // The coordinates are set afresh for each call. The method gets their addresses, so values it
    // writes there do not become the next call's inputs.
    double rah = static_cast<double>(k % 24), ram = 23, ras = 19.27;
    double decd = Varied(k, -60, 3, 41), decm = 0, decs = 5, epoch = 1950;
    Dispatch* none = nullptr;
    const component::HResult hr =
        o.Precession(years[k % years.size()].address(), pmonth.address(), pday.address(), &rah,
                     &ram, &ras, &decd, &decm, &decs, &epoch, &none);
    benchmark::DoNotOptimize(decs);
    return hr;
  });
}
BENCHMARK(BM_Table_Precession);

void BM_Table_Wipe(benchmark::State& state) {
  Method(state, [](_nuvari1& o, std::size_t) {
    Dispatch* none = nullptr;
    return o.Wipe(&none);
  });
}
BENCHMARK(BM_Table_Wipe);

// The three ephemerides, also one thread per core, each thread with its own object; the
// counter "calls_per_second" is the total of all threads.
template <class Call>
void Ephemeris(benchmark::State& state) {
  // The library runs this whole function once in each thread, so the object, the call's variables
  // and k are separate per thread and need no lock. Each thread starts at k = 0 and goes through
  // the same series of inputs.
  const component::Ptr<_nuvari1> object = bench::NewObject();
  Call call;
  std::size_t k = 0;
  for (auto _ : state) {
    // Set chooses the inputs for this k and Run makes the call with them, so Set must come first;
    // both are inside the timed loop.
    call.Set(k++);
    const component::HResult hr = call.Run(*object.get());
    if (component::Failed(hr)) {
      Check(state, hr);
      break;
    }
  }
  // Each thread reports its own iterations; the library adds them up and divides by the elapsed
  // time. Four threads with 1000 calls each in 2 seconds give 2000 per second.
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The same function is registered again below with other thread counts, so the names tell the two
// apart. Real time is used because a gain from parallel threads shows in elapsed time, not in
// processor time.
BENCHMARK(Ephemeris<bench::SunCall>)->Name("BM_Table_CalcSun")->UseRealTime()->Threads(1);
BENCHMARK(Ephemeris<bench::MoonCall>)->Name("BM_Table_CalcMoon")->UseRealTime()->Threads(1);
BENCHMARK(Ephemeris<bench::PlanetsCall>)->Name("BM_Table_CalcPlanets")->UseRealTime()->Threads(1);
// ThreadCounts adds the counts when the benchmark is registered: 4, 8 and 16 threads on 16 cores,
// 4 and 6 on 6 cores, and just 4 on 4 cores.
BENCHMARK(Ephemeris<bench::SunCall>)
    ->Name("BM_Threads_CalcSun")
    ->UseRealTime()
    ->Apply(bench::ThreadCounts);
BENCHMARK(Ephemeris<bench::MoonCall>)
    ->Name("BM_Threads_CalcMoon")
    ->UseRealTime()
    ->Apply(bench::ThreadCounts);
BENCHMARK(Ephemeris<bench::PlanetsCall>)
    ->Name("BM_Threads_CalcPlanets")
    ->UseRealTime()
    ->Apply(bench::ThreadCounts);

// Late-bound: the arguments are by-reference variants of the call's variables, positional in
// the order of the parameters, as a host that knows the member would pass them.
template <class Call>
std::vector<component::Variant> References(Call& c);

template <>
std::vector<component::Variant> References(bench::SunCall& c) {
  using component::VariantRef;
  // The arguments carry no names, so place alone ties each to its parameter. TrueDistance stands
  // between the first text and the other twelve, which is why the list is made in two parts.
  std::vector<component::Variant> v = {VariantRef(c.in.pdate()),
                                       VariantRef(c.in.ptime()),
                                       VariantRef(&c.plonz),
                                       VariantRef(&c.ptz),
                                       VariantRef(&c.platz),
                                       VariantRef(c.pwe.address()),
                                       VariantRef(c.userealtime.address()),
                                       VariantRef(c.pstd.address()),
                                       VariantRef(c.texts[0].address()),
                                       VariantRef(&c.TrueDistance)};
  for (int t = 1; t < 13; ++t) v.push_back(VariantRef(c.texts[t].address()));
  // The flag comes last, as argument 23, and is marked as a boolean explicitly instead of by the
  // type of the variable.
  v.push_back(component::VariantRefBool(&c.edate));
  return v;
}

template <>
std::vector<component::Variant> References(bench::MoonCall& c) {
  using component::VariantRef;
  auto* t = c.texts;
  // Nineteen arguments: the ten texts are in index order, but Distancetomoon comes after the
  // fourth and Phase after the fifth. Moving an entry would hand a parameter the wrong variable.
  return {VariantRef(c.in.pdate()),
          VariantRef(c.in.ptime()),
          VariantRef(&c.lng),
          VariantRef(&c.ptz),
          VariantRef(&c.platz),
          VariantRef(c.pwe.address()),
          VariantRef(t[0].address()),
          VariantRef(t[1].address()),
          VariantRef(t[2].address()),
          VariantRef(t[3].address()),
          VariantRef(&c.Distancetomoon),
          VariantRef(t[4].address()),
          VariantRef(&c.Phase),
          VariantRef(t[5].address()),
          VariantRef(t[6].address()),
          VariantRef(t[7].address()),
          VariantRef(t[8].address()),
          VariantRef(t[9].address()),
          component::VariantRefBool(&c.edate)};
}

template <>
std::vector<component::Variant> References(bench::PlanetsCall& c) {
  using component::VariantRef;
  auto* t = c.texts;
  auto* n = c.numbers;
  // Twenty-one arguments: each of the first three numbers follows a pair of texts, and the other
  // three numbers come together before the flag.
  return {VariantRef(c.in.pdate()),
          VariantRef(c.in.ptime()),
          VariantRef(&c.lng),
          VariantRef(&c.ptz),
          VariantRef(&c.platz),
          VariantRef(c.pwe.address()),
          VariantRef(c.planet.address()),
          VariantRef(&c.ip),
          VariantRef(t[0].address()),
          VariantRef(t[1].address()),
          VariantRef(&n[0]),
          VariantRef(t[2].address()),
          VariantRef(t[3].address()),
          VariantRef(&n[1]),
          VariantRef(t[4].address()),
          VariantRef(t[5].address()),
          VariantRef(&n[2]),
          VariantRef(&n[3]),
          VariantRef(&n[4]),
          VariantRef(&n[5]),
          component::VariantRefBool(&c.edate)};
}

// The variants point at the call's variables, which stay where they are; only the date and time
// variants change with each call, to the call's own input texts for that call.
template <class Call, bool by_name>
void Invoke(benchmark::State& state, const char16_t* member) {
  const component::Ptr<_nuvari1> object = bench::NewObject();
  // Must be declared before the variants and stay in place while they are used, as they hold
  // addresses inside it.
  Call call;
  std::vector<component::Variant> args = References(call);
  // Holds the address of the vector's storage, so args must not grow or be replaced after this;
  // assigning to its elements is fine. The null pointer and the final 0 mean that no argument is
  // named.
  component::DispatchParams params{args.data(), nullptr, static_cast<std::uint32_t>(args.size()),
                                   0};
  std::int32_t dispid = 0;
  // Looks the name up once before timing starts; the runs by identifier use this result for all
  // their calls.
  if (component::Failed(object->GetIDsOfNames(&member, 1, &dispid))) {
    state.SkipWithError("no such member");
    return;
  }
  std::size_t k = 0;
  for (auto _ : state) {
    call.Set(k++);
    // Places 0 and 1 are the date and the time in all three argument lists. The old variants can
    // simply be overwritten, since a by-reference variant owns nothing that would need clearing.
    args[0] = component::VariantRef(call.in.pdate());
    args[1] = component::VariantRef(call.in.ptime());
    // The flag is a template argument, so in the runs by identifier this is constantly false and
    // no lookup is timed. The runs by name repeat the lookup before each call, like a host that
    // does not keep the identifier.
    if (by_name && component::Failed(object->GetIDsOfNames(&member, 1, &dispid))) break;
    component::Variant result;
    component::ExceptionInfo exception;
    std::uint32_t arg_error = 0;
    const component::HResult hr =
        object->Invoke(dispid, component::kInvokeMethod, &params, &result, &exception, &arg_error);
    if (component::Failed(hr)) {
      // The exception record may own texts, so it is cleared before the loop is left. The message
      // uses the error information instead, and arg_error, which stays 0 unless Invoke writes it.
      component::ClearExceptionInfo(exception);
      state.SkipWithError(("Invoke failed: " + std::to_string(hr) + " at argument " +
                           std::to_string(arg_error) + ": " +
                           component::Utf8FromUtf16(component::TakeErrorInfo().description))
                              .c_str());
      break;
    }
    // Releases whatever the result holds before the next iteration makes a new one; this is part
    // of the measured time.
    component::VariantClear(result);
  }
}
void BM_InvokeById_CalcSun(benchmark::State& s) { Invoke<bench::SunCall, false>(s, u"CalcSun"); }
void BM_InvokeById_CalcMoon(benchmark::State& s) { Invoke<bench::MoonCall, false>(s, u"CalcMoon"); }
void BM_InvokeById_CalcPlanets(benchmark::State& s) {
  Invoke<bench::PlanetsCall, false>(s, u"CalcPlanets");
}
// The name is in lower case here, so the lookup has to match it regardless of letter case, unlike
// the spelling used by the runs by identifier.
void BM_InvokeByName_CalcSun(benchmark::State& s) { Invoke<bench::SunCall, true>(s, u"calcsun"); }
void BM_InvokeByName_CalcMoon(benchmark::State& s) {
  Invoke<bench::MoonCall, true>(s, u"calcmoon");
}
void BM_InvokeByName_CalcPlanets(benchmark::State& s) {
  Invoke<bench::PlanetsCall, true>(s, u"calcplanets");
}
BENCHMARK(BM_InvokeById_CalcSun);
BENCHMARK(BM_InvokeById_CalcMoon);
BENCHMARK(BM_InvokeById_CalcPlanets);
BENCHMARK(BM_InvokeByName_CalcSun);
BENCHMARK(BM_InvokeByName_CalcMoon);
BENCHMARK(BM_InvokeByName_CalcPlanets);

// Creating an object by class identifier and releasing it (the library stays loaded: a first
// object is held throughout, as a host's first object would be).
void BM_CreateRelease(benchmark::State& state) {
  const component::Ptr<_nuvari1> first = bench::NewObject();
  for (auto _ : state) {
    void* object = nullptr;
    if (component::Failed(
            component::CreateInstance(nuvari::kNuvari1ClassId, _nuvari1::kIid, &object))) {
      // The code from CreateInstance is not kept, so a fixed failure code is passed on; Check's
      // message does not show the code.
      Check(state, component::kClassNotAvailable);
      break;
    }
    // The cast is valid because the object was requested by the identifier of this very interface.
    // Release gives back the reference received from CreateInstance, so each iteration ends with
    // no object of its own left.
    static_cast<_nuvari1*>(object)->Release();
  }
}
BENCHMARK(BM_CreateRelease);

// The demonstration's Sun ephemeris: a day number, then for each of 366 days a calendar date
// and a CalcSun, each call on a fresh object, as the button does it.
void BM_SunEphemLoop(benchmark::State& state) {
  const component::Ptr<_nuvari1> first = bench::NewObject();
  sample::ActivatedObjects objects;
  int presented = 0;
  // Counts what the handler wants to show instead of showing it. The handler returns no code that
  // is used here, so the count is how a failure is noticed.
  const sample::Presenter present = [&presented](std::u16string_view) { ++presented; };
  for (auto _ : state) sample::RunHandler(sample::Handler::kSunEphem, objects, present);
  // Checked after the loop to keep it out of the timing; a single message in any iteration marks
  // the whole run as failed.
  if (presented != 0) state.SkipWithError("the ephemeris reported a failure");
  // Total days divided by time, then inverted, gives the seconds per day of the ephemeris. Ten
  // iterations in 7.32 seconds are 3660 days, or 500 per second, shown as 0.002 seconds. The
  // figure includes the calendar date and the object creation, not CalcSun alone.
  state.counters["per_CalcSun"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * sample::kEphemerisDays,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SunEphemLoop)->Unit(benchmark::kMillisecond);

}  // namespace
