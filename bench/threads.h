#pragma once
// The thread counts of the scaling benchmarks: 4 and 8 threads (for a machine whose other cores
// are busy) where there are more cores, and one thread per core.
#include <benchmark/benchmark.h>

#include <thread>

namespace bench {

inline int Cores() { return static_cast<int>(std::thread::hardware_concurrency()); }

inline void ThreadCounts(benchmark::internal::Benchmark* b) {
  for (const int threads : {4, 8}) {
    if (threads < Cores()) b->Threads(threads);
  }
  b->Threads(Cores());
}

}  // namespace bench
