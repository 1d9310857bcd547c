// Cost of one tick of the Frame list with 512 live routines, and the heap
// allocations it makes (counted by replacing the global allocator).
#include <benchmark/benchmark.h>

// The replacement operators below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/World.h"
#include "framework/Co.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

Kelvo::Routine Idle(int* counter) {
    for (;;) {
        ++*counter;
        co_yield nullptr;
    }
}

void BM_FrameTick512(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    int counter = 0;
    for (int i = 0; i < 512; ++i) Kelvo::Co::Run(Idle(&counter));
    Kelvo::MiniCoroutine& list = Kelvo::Co::manager()->list(Kelvo::eCoType::Frame);
    list.Run();  // the first tick only clears the added-set
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        list.Run();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    benchmark::DoNotOptimize(counter);
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["routines"] = list.runNum();
}
BENCHMARK(BM_FrameTick512)->Unit(benchmark::kMicrosecond);

Kelvo::Routine Child() {
    co_yield nullptr;
}
Kelvo::Routine Nesting() {
    for (;;) co_yield Child();
}

void BM_FrameTickNestingChurn(benchmark::State& state) {
    // Each routine waits on a fresh child every other tick: the nest table churns.
    engine::World world;
    world.MakeCurrent();
    for (int i = 0; i < 512; ++i) Kelvo::Co::Run(Nesting());
    Kelvo::MiniCoroutine& list = Kelvo::Co::manager()->list(Kelvo::eCoType::Frame);
    for (auto _ : state) list.Run();
}
BENCHMARK(BM_FrameTickNestingChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
