// No export allocates: malloc, calloc, realloc and free of this program
// replace the C library's for every shared object (the library under test
// included), count the calls while a window is open, and forward to the
// C library's own functions.
#include "orbit_sets.h"
#include "orv_library.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

namespace {

using MallocFn = void* (*)(std::size_t);
using CallocFn = void* (*)(std::size_t, std::size_t);
using ReallocFn = void* (*)(void*, std::size_t);
using FreeFn = void (*)(void*);

MallocFn real_malloc = nullptr;
CallocFn real_calloc = nullptr;
ReallocFn real_realloc = nullptr;
FreeFn real_free = nullptr;

std::atomic<bool> counting{false};
std::atomic<long> heap_calls{0};

// dlsym may itself allocate before the real functions are known: serve
// that from a small static arena that is never freed.
alignas(std::max_align_t) unsigned char arena[4096];
std::size_t arena_used = 0;
bool resolving = false;

bool in_arena(const void* p)
{
    return p >= static_cast<const void*>(arena) && p < static_cast<const void*>(arena + sizeof arena);
}

void* arena_alloc(std::size_t n)
{
    const std::size_t align = alignof(std::max_align_t);
    n = (n + align - 1) / align * align;
    if (arena_used + n > sizeof arena) return nullptr;
    void* p = arena + arena_used;
    arena_used += n;
    return p;
}

void resolve()
{
    if (real_free != nullptr || resolving) return;
    resolving = true;
    real_malloc = reinterpret_cast<MallocFn>(dlsym(RTLD_NEXT, "malloc"));
    real_calloc = reinterpret_cast<CallocFn>(dlsym(RTLD_NEXT, "calloc"));
    real_realloc = reinterpret_cast<ReallocFn>(dlsym(RTLD_NEXT, "realloc"));
    real_free = reinterpret_cast<FreeFn>(dlsym(RTLD_NEXT, "free"));
    resolving = false;
}

void count_call()
{
    if (counting.load(std::memory_order_relaxed)) heap_calls.fetch_add(1);
}

}  // namespace

extern "C" void* malloc(std::size_t n)
{
    resolve();
    if (real_malloc == nullptr) return arena_alloc(n);
    count_call();
    return real_malloc(n);
}

extern "C" void* calloc(std::size_t n, std::size_t size)
{
    resolve();
    if (real_calloc == nullptr) return arena_alloc(n * size);  // the arena is zero
    count_call();
    return real_calloc(n, size);
}

extern "C" void* realloc(void* p, std::size_t n)
{
    resolve();
    count_call();
    if (in_arena(p)) {
        void* q = real_malloc(n);
        if (q != nullptr) __builtin_memcpy(q, p, n < sizeof arena ? n : sizeof arena);
        return q;
    }
    return real_realloc(p, n);
}

extern "C" void free(void* p)
{
    resolve();
    count_call();
    if (p == nullptr || in_arena(p)) return;
    real_free(p);
}

namespace {

// Counts the heap calls made by f.
template <typename F>
long heap_calls_of(F f)
{
    heap_calls.store(0);
    counting.store(true);
    f();
    counting.store(false);
    return heap_calls.load();
}

TEST(NoHeap, TheCounterSeesAllocationsFromAnotherSharedObject)
{
    // operator new lives in the C++ run time, a shared object of its own,
    // as the library under test is.
    const long calls = heap_calls_of([] { ::operator delete(::operator new(64)); });
    EXPECT_EQ(calls, 2);
}

TEST(NoHeap, NoExportAllocatesOnAnyPath)
{
    const OrvLibrary& lib = orv_library();
    ASSERT_NE(lib.sgp4, nullptr) << "library not loaded: " << ORV_TLE_LIBRARY_PATH;

    std::vector<OrbitSet> sets(std::begin(k_orbits), std::end(k_orbits));
    sets.insert(sets.end(), std::begin(k_failing), std::end(k_failing));
    const std::size_t n = sets.size();
    std::vector<double> epoch(n), ecc(n), incl(n), argp(n), raan(n), ma(n), mm(n), bstar(n);
    for (std::size_t i = 0; i < n; ++i) {
        put_set(sets[i], i, epoch, ecc, incl, argp, raan, ma, mm, bstar);
    }
    // Ordinary, long (many resonance steps), non-finite and huge times.
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> times(k_times, k_times + k_time_count);
    for (double t : {3.0e9, -inf, inf, std::numeric_limits<double>::quiet_NaN(), 1.0e25})
        times.push_back(t);
    const std::size_t tn = times.size();
    std::vector<double> time(n), pos(3 * n * tn), vel(3 * n * tn), el(6 * n * tn);
    std::vector<int32_t> ps(n * tn);
    for (std::size_t i = 0; i < n; ++i) time[i] = times[i % tn];
    std::vector<double> sma(n), brouwer(n), constants(5);
    std::vector<int32_t> statuses(64, 0);

    const int32_t one = 1;
    const int32_t t_count = static_cast<int32_t>(tn);
    const int32_t n_all = static_cast<int32_t>(n);

    const long calls = heap_calls_of([&] {
        std::size_t k = 0;
        lib.installed();
        for (int32_t gravity : {72, 84, 721, 73}) {
            lib.getconst(&gravity, &constants[0], &constants[1], &constants[2], &constants[3],
                         &constants[4], &statuses[k++]);
            lib.unkozai(mm.data(), ecc.data(), incl.data(), &gravity, &n_all, sma.data(),
                        brouwer.data(), &statuses[k++]);
            for (int32_t mode : {0, 1, 2}) {
                // init_mode 1: every set over every time; init_mode 2: all
                // sets at once; then an invalid init_mode and count 0.
                for (std::size_t s = 0; s < n; ++s)
                    lib.sgp4(&one, &epoch[s], &ecc[s], &incl[s], &argp[s], &raan[s], &ma[s],
                             &mm[s], &bstar[s], &gravity, &mode, times.data(), &t_count, pos.data(),
                             vel.data(), el.data(), ps.data(), &statuses[k]);
                ++k;
                for (int32_t init_mode : {2, 0}) {
                    lib.sgp4(&init_mode, epoch.data(), ecc.data(), incl.data(), argp.data(),
                             raan.data(), ma.data(), mm.data(), bstar.data(), &gravity, &mode,
                             time.data(), &n_all, pos.data(), vel.data(), el.data(), ps.data(),
                             &statuses[k++]);
                }
            }
        }
    });
    EXPECT_EQ(calls, 0) << "heap calls inside the exports";
    // The calls ran: valid codes gave status 0, invalid ones -1.
    EXPECT_EQ(statuses[0], 0);
    EXPECT_EQ(statuses[2], 0);
    EXPECT_EQ(statuses[4], -1);  // init_mode 0
    EXPECT_EQ(statuses[8], -1);  // mode_code 2
}

}  // namespace
