// Sixteen threads call the exports at once, each on outputs of its own,
// with batches mixing element sets of every kind; every result must equal,
// bit for bit, the result of the same call made alone.
#include "orbit_sets.h"
#include "orv_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

namespace {

constexpr int k_threads = 16;
constexpr int k_rounds = 20;

// The results of one worker's calls, in one block so that two runs compare
// with one memcmp.
struct Results {
    std::vector<double> pos, vel, elements, sma, brouwer, constants;
    std::vector<int32_t> point_status, status;
};

std::vector<OrbitSet> all_sets()
{
    std::vector<OrbitSet> sets(std::begin(k_orbits), std::end(k_orbits));
    sets.insert(sets.end(), std::begin(k_failing), std::end(k_failing));
    return sets;
}

// The calls of worker w: a mixed init_mode 2 batch, an init_mode 1 batch
// (resonant sets among them, so that the integrator's cache is exercised),
// an unkozai batch and a constant query, with codes that vary by worker.
Results run_worker(const OrvLibrary& lib, int w)
{
    const std::vector<OrbitSet> sets = all_sets();
    const int32_t gravity_codes[] = {72, 84, 721};
    const int32_t gravity = gravity_codes[w % 3];
    const int32_t mode = w % 2;
    const int32_t n = 12;
    const std::size_t un = static_cast<std::size_t>(n);

    std::vector<double> epoch(un), ecc(un), incl(un), argp(un), raan(un), ma(un), mm(un),
        bstar(un), time(un);
    for (std::size_t i = 0; i < un; ++i) {
        const OrbitSet& s = sets[(static_cast<std::size_t>(w) + i) % sets.size()];
        put_set(s, i, epoch, ecc, incl, argp, raan, ma, mm, bstar);
        time[i] = k_times[(static_cast<std::size_t>(w) * 3 + i) % k_time_count] + 60.0 * i;
    }

    Results r;
    r.pos.assign(2 * 3 * un, 0.0);
    r.vel.assign(2 * 3 * un, 0.0);
    r.elements.assign(2 * 6 * un, 0.0);
    r.point_status.assign(2 * un, 0);
    r.status.assign(4, 0);
    r.sma.assign(un, 0.0);
    r.brouwer.assign(un, 0.0);
    r.constants.assign(5, 0.0);

    for (int32_t init_mode : {2, 1}) {
        const std::size_t b = init_mode == 2 ? 0 : 1;
        lib.sgp4(&init_mode, epoch.data(), ecc.data(), incl.data(), argp.data(), raan.data(),
                 ma.data(), mm.data(), bstar.data(), &gravity, &mode, time.data(), &n,
                 r.pos.data() + b * 3 * un, r.vel.data() + b * 3 * un,
                 r.elements.data() + b * 6 * un, r.point_status.data() + b * un, &r.status[b]);
    }
    lib.unkozai(mm.data(), ecc.data(), incl.data(), &gravity, &n, r.sma.data(), r.brouwer.data(),
                &r.status[2]);
    lib.getconst(&gravity, &r.constants[0], &r.constants[1], &r.constants[2], &r.constants[3],
                 &r.constants[4], &r.status[3]);
    return r;
}

template <typename T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool same_bits(const Results& a, const Results& b)
{
    return same_bits(a.pos, b.pos) && same_bits(a.vel, b.vel) && same_bits(a.elements, b.elements)
        && same_bits(a.sma, b.sma) && same_bits(a.brouwer, b.brouwer)
        && same_bits(a.constants, b.constants) && same_bits(a.point_status, b.point_status)
        && same_bits(a.status, b.status);
}

TEST(Concurrency, SixteenThreadsGiveTheSingleThreadedResultsBitForBit)
{
    const OrvLibrary& lib = orv_library();
    ASSERT_NE(lib.sgp4, nullptr) << "library not loaded: " << ORV_TLE_LIBRARY_PATH;

    std::vector<Results> alone;
    for (int w = 0; w < k_threads; ++w) alone.push_back(run_worker(lib, w));
    // The workers' batches differ, so equal results cannot come from one
    // worker reading another's data.
    ASSERT_FALSE(same_bits(alone[0], alone[1]));

    std::atomic<int> ready{0};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < k_threads; ++w) {
        threads.emplace_back([&, w] {
            ready.fetch_add(1);
            while (ready.load() < k_threads) std::this_thread::yield();
            for (int round = 0; round < k_rounds; ++round)
                if (!same_bits(run_worker(lib, w), alone[static_cast<std::size_t>(w)]))
                    mismatches.fetch_add(1);
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
