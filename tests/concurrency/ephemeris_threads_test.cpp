// The three ephemerides on one thread per core at once, each thread with its own objects, must
// give what one thread alone gives, to the last bit: every variable after the call (texts and
// numbers, inputs included, since some are in-out), the code, and the error description.
//
// Rounds per ephemeris and thread: NUVARI_EPHEMERIS_ROUNDS, default 10 000 (1 000 under
// ThreadSanitizer, which runs each call many times slower).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "library/nuvari1.h"
#include "platform/component/activation.h"
#include "platform/component/error_info.h"
#include "platform/component/text.h"
#include "tests/support/component_fixture.h"

#if defined(__SANITIZE_THREAD__)
// GCC announces ThreadSanitizer with this macro, Clang through __has_feature. The nested #if keeps
// a preprocessor without __has_feature from having to parse its call.
#define NUVARI_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NUVARI_UNDER_TSAN 1
#endif
#endif

namespace {

using component::HResult;
using component::Text;

#if defined(NUVARI_UNDER_TSAN)
constexpr int kDefaultRounds = 1000;
#else
constexpr int kDefaultRounds = 10000;
#endif

// What a call left behind, compared whole: doubles by their bits, so that a NaN or a negative
// zero must match too.
struct Outcome {
  HResult hr = component::kOk;
  std::u16string error;
  std::vector<std::u16string> texts;
  std::vector<std::uint64_t> numbers;

  bool operator==(const Outcome&) const = default;
};

// Appends, so one Outcome can be filled by several calls; two outcomes compare equal only if they
// were filled in the same order. The texts are copied, because the Text objects end with the
// function that made the call.
void Keep(Outcome& out, std::initializer_list<const Text*> texts,
          std::initializer_list<double> numbers) {
  for (const Text* t : texts) out.texts.emplace_back(t->view());
  for (double x : numbers) out.numbers.push_back(std::bit_cast<std::uint64_t>(x));
}

// A success records an empty description, so only the error of a failed call enters the
// comparison.
void KeepCode(Outcome& out, HResult hr) {
  out.hr = hr;
  out.error = component::Failed(hr) ? component::TakeErrorInfo().description : u"";
}

// Inputs of round `i`, spread over two centuries, every hour and both hemispheres, with some that
// the library refuses (a one-digit month) and some without a rising (the polar caps).
struct Inputs {
  std::u16string Pdate, Ptime, PWE, PSTD;
  double Lng, Ptz, Platz;
  std::int16_t edate, IP;
};

// Depends on nothing but `i`, so the round number in a failure message is enough to build the same
// inputs again.
Inputs ForRound(int i) {
  // The added constant keeps round 0 from starting at zero, a value that the shifts and xors below
  // would never leave.
  std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761u + 12345u;
  // Each draw moves `x` on, so adding, removing or reordering a draw changes every input drawn
  // after it.
  auto next = [&x](std::uint32_t n) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x % n;
  };
  // Days stop at 28 so that each is valid in every month, February included. The years run from
  // 1900 to 2099.
  const std::uint32_t month = 1 + next(12), day = 1 + next(28), year = 1900 + next(200);
  const bool day_first = next(4) == 0;
  char date[16];
  // About one round in 97. The remainder leaves a single digit: month 12 is written as 2, month 10
  // as 0.
  if (next(97) == 0) {
    std::snprintf(date, sizeof date, "%u/%02u/%u", month % 10, day, year);  // refused
  } else {
    std::snprintf(date, sizeof date, "%02u/%02u/%u", day_first ? day : month,
                  day_first ? month : day, year);
  }
  char time[8];
  std::snprintf(time, sizeof time, "%02u:%02u", next(24), next(60));
  Inputs in;
  in.Pdate = component::Utf16FromUtf8(date);
  in.Ptime = component::Utf16FromUtf8(time);
  in.PWE = next(2) == 0 ? u"W" : u"E";
  in.PSTD = next(3) == 0 ? u"D" : u"S";
  // From 0.00 to 179.99 without a sign; the side is given by PWE.
  in.Lng = static_cast<double>(next(18000)) / 100;
  in.Ptz = static_cast<double>(next(25)) - 12;
  // From -89.00 to 88.99 degrees, in steps of a hundredth.
  in.Platz = static_cast<double>(next(17800)) / 100 - 89;
  // Follows the order in which the date was written, so that flag and text agree: -1 for day
  // first, 0 for month first.
  in.edate = day_first ? -1 : 0;
  in.IP = static_cast<std::int16_t>(1 + next(8));
  return in;
}

Outcome Sun(nuvari::_nuvari1* object, const Inputs& in) {
  // The call takes its arguments by address and may change them, so it gets local copies. The
  // Inputs are shared by all threads and must stay untouched.
  Text Pdate(in.Pdate), Ptime(in.Ptime), PWE(in.PWE), userealtime(u"N"), PSTD(in.PSTD);
  // TrueDistance starts at a fixed -1, so a call that returns without setting it still gives a
  // defined, repeatable value to compare.
  double plonz = in.Lng, Ptz = in.Ptz, Platz = in.Platz, TrueDistance = -1;
  std::int16_t edate = in.edate;
  std::array<Text, 13> t;
  nuvari::Dispatch* result = nullptr;
  Outcome out;
  KeepCode(out, object->CalcSun(Pdate.address(), Ptime.address(), &plonz, &Ptz, &Platz,
                                PWE.address(), userealtime.address(), PSTD.address(),
                                t[0].address(), &TrueDistance, t[1].address(), t[2].address(),
                                t[3].address(), t[4].address(), t[5].address(), t[6].address(),
                                t[7].address(), t[8].address(), t[9].address(), t[10].address(),
                                t[11].address(), t[12].address(), &edate, &result));
  // A separate statement after the call, so the in-out variables are read with the values the call
  // left in them.
  Keep(out, {&Pdate, &Ptime, &PWE, &userealtime, &PSTD},
       {plonz, Ptz, Platz, TrueDistance, static_cast<double>(edate)});
  for (const Text& text : t) Keep(out, {&text}, {});
  return out;
}

Outcome Moon(nuvari::_nuvari1* object, const Inputs& in) {
  Text Pdate(in.Pdate), Ptime(in.Ptime), PWE(in.PWE);
  double Lng = in.Lng, Ptz = in.Ptz, Platz = in.Platz, Distancetomoon = -1, Phase = -1;
  std::int16_t edate = in.edate;
  std::array<Text, 10> t;
  nuvari::Dispatch* result = nullptr;
  Outcome out;
  KeepCode(out,
           object->CalcMoon(Pdate.address(), Ptime.address(), &Lng, &Ptz, &Platz, PWE.address(),
                            t[0].address(), t[1].address(), t[2].address(), t[3].address(),
                            &Distancetomoon, t[4].address(), &Phase, t[5].address(), t[6].address(),
                            t[7].address(), t[8].address(), t[9].address(), &edate, &result));
  Keep(out, {&Pdate, &Ptime, &PWE},
       {Lng, Ptz, Platz, Distancetomoon, Phase, static_cast<double>(edate)});
  for (const Text& text : t) Keep(out, {&text}, {});
  return out;
}

Outcome Planets(nuvari::_nuvari1* object, const Inputs& in) {
  Text Pdate(in.Pdate), Ptime(in.Ptime), PWE(in.PWE), planet(u"");
  double Lng = in.Lng, Ptz = in.Ptz, Platz = in.Platz;
  // Fixed starting values, as in Sun, so that a refused call compares equal between threads.
  std::array<double, 6> n = {-1, -1, -1, -1, -1, -1};
  std::int16_t IP = in.IP, edate = in.edate;
  std::array<Text, 6> t;
  nuvari::Dispatch* result = nullptr;
  Outcome out;
  KeepCode(out,
           object->CalcPlanets(Pdate.address(), Ptime.address(), &Lng, &Ptz, &Platz, PWE.address(),
                               planet.address(), &IP, t[0].address(), t[1].address(), &n[0],
                               t[2].address(), t[3].address(), &n[1], t[4].address(),
                               t[5].address(), &n[2], &n[3], &n[4], &n[5], &edate, &result));
  Keep(out, {&Pdate, &Ptime, &PWE, &planet},
       {Lng, Ptz, Platz, n[0], n[1], n[2], n[3], n[4], n[5], static_cast<double>(IP),
        static_cast<double>(edate)});
  for (const Text& text : t) Keep(out, {&text}, {});
  return out;
}

using Ephemeris = Outcome (*)(nuvari::_nuvari1*, const Inputs&);
// The position in this array also indexes kNames, the expected outcomes, each thread's objects and
// its mismatch counts, and the final message names the three in this order. A change here must be
// made in all of them.
constexpr Ephemeris kEphemerides[] = {Sun, Moon, Planets};
constexpr const char* kNames[] = {"CalcSun", "CalcMoon", "CalcPlanets"};

int Rounds() {
  const char* text = std::getenv("NUVARI_EPHEMERIS_ROUNDS");
  if (text == nullptr || *text == '\0') return kDefaultRounds;
  // Text without a leading number gives 0 and so the default, as do negative values and those
  // above ten million; "500x" counts as 500.
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 && value <= 10'000'000 ? static_cast<int>(value) : kDefaultRounds;
}

class EphemerisThreads : public testing_support::Nuvari1Test {};

TEST_F(EphemerisThreads, EveryThreadGivesTheSingleThreadResults) {
  const int rounds = Rounds();
  // hardware_concurrency may return 0 when the number is unknown, and with one thread nothing
  // would run at the same time.
  const int threads = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
  std::vector<Inputs> inputs;
  // Built in full before any thread starts and only read afterwards, so the threads need no lock
  // for it.
  for (int i = 0; i < rounds; ++i) inputs.push_back(ForRound(i));

  // The single-thread results, from one object per ephemeris.
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  std::array<std::vector<Outcome>, 3> expected;
  long refused = 0;
  for (std::size_t e = 0; e < 3; ++e) {
    // One object serves all rounds of an ephemeris in order. The threads start elsewhere in the
    // list, so a result that depended on earlier calls would show up as a mismatch too.
    component::Ptr<nuvari::_nuvari1> object = NewObject();
    ASSERT_TRUE(object);
    for (const Inputs& in : inputs) {
      expected[e].push_back(kEphemerides[e](object.get(), in));
      if (component::Failed(expected[e].back().hr)) ++refused;
    }
  }
  const double alone = std::chrono::duration<double>(Clock::now() - start).count();
  // At most about one call in twenty: with 10000 rounds, fewer than 1500 of the 30000. Beyond that
  // the test would mostly compare error codes instead of computed results.
  EXPECT_LT(refused, 3L * rounds / 20) << "the inputs should mostly be accepted";

  // Every thread runs every round of the three, each from its own place in the list, so that
  // different inputs meet at the same moment.
  std::vector<std::array<long, 3>> mismatches(static_cast<std::size_t>(threads));
  std::vector<std::string> first_mismatch(static_cast<std::size_t>(threads));
  std::atomic<int> ready{0};
  std::vector<std::thread> pool;
  start = Clock::now();
  for (int t = 0; t < threads; ++t) {
    // `t` is captured by value because the loop changes it while the threads run; the rest is
    // captured by reference and outlives them, as they are joined below.
    pool.emplace_back([&, t] {
      std::array<component::Ptr<nuvari::_nuvari1>, 3> objects;
      bool created = true;
      for (auto& object : objects) {
        created =
            created && component::Succeeded(component::CreateInstance(
                           nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid, object.PutVoid()));
      }
      // A starting gate: nobody computes until all threads have made their objects. A thread whose
      // creation failed must count itself in as well, or the others would wait forever.
      ready.fetch_add(1);
      while (ready.load() < threads) std::this_thread::yield();
      if (!created) {
        // The counts stay at zero in this case, which is why the final check looks at this text
        // and not at the counts.
        first_mismatch[static_cast<std::size_t>(t)] = "no object";
        return;
      }
      std::array<long, 3>& wrong = mismatches[static_cast<std::size_t>(t)];
      wrong = {0, 0, 0};
      for (int k = 0; k < rounds; ++k) {
        // With 10000 rounds and 4 threads the starting places are 0, 2500, 5000 and 7500; the
        // remainder wraps round, so each thread still covers every round once.
        const int i = (k + t * rounds / threads) % rounds;
        for (std::size_t e = 0; e < 3; ++e) {
          const Outcome got =
              kEphemerides[e](objects[e].get(), inputs[static_cast<std::size_t>(i)]);
          if (got == expected[e][static_cast<std::size_t>(i)]) continue;
          // Every mismatch is counted, but only the thread's first one, of whichever ephemeris, is
          // described.
          if (wrong[e]++ == 0 && first_mismatch[static_cast<std::size_t>(t)].empty()) {
            first_mismatch[static_cast<std::size_t>(t)] =
                std::string(kNames[e]) + " round " + std::to_string(i);
          }
        }
      }
    });
  }
  // Joining makes the threads' writes visible here, so the slots can be read without atomics.
  for (std::thread& thread : pool) thread.join();
  const double together = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "%d rounds of the three ephemerides (%ld calls refused): %.2f s on one thread; "
      "%d threads, each doing them all: %.2f s\n",
      rounds, refused, alone, threads, together);

  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    const std::array<long, 3>& wrong = mismatches[t];
    EXPECT_TRUE(first_mismatch[t].empty())
        << "thread " << t << ": " << wrong[0] << " CalcSun, " << wrong[1] << " CalcMoon and "
        << wrong[2] << " CalcPlanets results differ; the first: " << first_mismatch[t];
  }
}

}  // namespace
