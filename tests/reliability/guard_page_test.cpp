// Every argument array ends where an inaccessible page begins (inputs are
// also read-only), so one element read or written beyond what a call may
// touch faults and ends the test program.
#include "guarded_array.h"
#include "orbit_sets.h"
#include "orv_library.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace {

// The comma operator runs the installer while statics are initialized, before main starts any
// test, and the variable just holds 0. From then on a SIGSEGV or SIGBUS prints the faulting
// address and exits with code 3; on Windows the installer does nothing.
const int installed_reporter = (install_guard_fault_reporter(), 0);

// The ten propagating sets come first, then the five failing ones, so indices 10 to 14 are the
// failing sets.
std::vector<OrbitSet> all_sets()
{
    std::vector<OrbitSet> sets(std::begin(k_orbits), std::end(k_orbits));
    sets.insert(sets.end(), std::begin(k_failing), std::end(k_failing));
    return sets;
}

// The caller owns the result and must delete it; the callers here wrap it in a unique_ptr. It is
// built on the heap because GuardedArray can't be copied or moved out of a function.
GuardedArray<int32_t>* scalar(int32_t value)
{
    auto* a = new GuardedArray<int32_t>(1);
    set_read_only(*a, &value);
    return a;
}

// One Orv_tle_sgp4 call with every argument guarded. `sets` and `times`
// decide the sizes of the input arrays, `out_points` those of the outputs.
struct Sgp4Call {
    // The defaults form a valid call with nothing to do: a count of 0 and empty arrays.
    int32_t init_mode = 2;
    int32_t gravity_code = 72;
    int32_t mode_code = 1;
    int32_t count = 0;
    std::vector<OrbitSet> sets;
    std::vector<double> times;
    std::size_t out_points = 0;

    int32_t status = 0;
    std::vector<int32_t> point_status;

    void run(const OrvLibrary& lib)
    {
        // Array sizes come from the vectors and out_points, never from count, and run does not
        // check that they agree. A caller can thus announce 3 points while supplying no elements.
        const std::size_t n = sets.size();
        GuardedArray<double> epoch(n), ecc(n), incl(n), argp(n), raan(n), ma(n), mm(n), bstar(n);
        for (std::size_t i = 0; i < n; ++i) {
            put_set(sets[i], i, epoch, ecc, incl, argp, raan, ma, mm, bstar);
        }
        // Protection has to follow the filling loop, since writing an element afterwards would
        // fault.
        for (GuardedArray<double>* a : {&epoch, &ecc, &incl, &argp, &raan, &ma, &mm, &bstar})
            a->make_read_only();
        GuardedArray<double> time(times.size());
        set_read_only(time, times.data());
        std::unique_ptr<GuardedArray<int32_t>> init(scalar(init_mode)), grav(scalar(gravity_code)),
            mode(scalar(mode_code)), cnt(scalar(count));

        // Each point takes 3 doubles of position, 3 of velocity and 6 of elements. With 8 points,
        // pos ends after 24 doubles, and the next double is on the guard page.
        GuardedArray<double> pos(3 * out_points), vel(3 * out_points), el(6 * out_points);
        GuardedArray<int32_t> ps(out_points), st(1);
        // Fresh pages read as zero, which is also the success status. The filler 12345 is no
        // expected status, so an entry the library leaves unwritten is noticed.
        ps.fill(12345);
        st.fill(12345);
        lib.sgp4(init->data(), epoch.data(), ecc.data(), incl.data(), argp.data(), raan.data(),
                 ma.data(), mm.data(), bstar.data(), grav->data(), mode->data(), time.data(),
                 cnt->data(), pos.data(), vel.data(), el.data(), ps.data(), st.data());
        status = st[0];
        // The results are copied out here because the guarded arrays are unmapped when run
        // returns.
        point_status.assign(ps.data(), ps.data() + out_points);
    }
};

class GuardPage : public ::testing::Test {
protected:
    // A failed assertion here makes the framework skip the test body, so no test calls through a
    // null sgp4 pointer.
    void SetUp() override
    {
        ASSERT_NE(orv_library().sgp4, nullptr) << "library not loaded: " << ORV_TLE_LIBRARY_PATH;
        orv_library().installed();
    }
    const OrvLibrary& lib = orv_library();
};

// Valid calls over both init modes, every gravity model and operation mode,
// several counts, and batches mixing every kind of set, failing ones
// included. With init_mode 1 the element arrays hold one entry.
TEST_F(GuardPage, Sgp4ReadsAndWritesOnlyTheRequiredElements)
{
    const std::vector<OrbitSet> sets = all_sets();
    const std::set<int32_t> allowed = {0, 1, 2, 3, 4, 6, -999};
    std::set<int32_t> seen;
    // The loops make 2 * 3 * 2 * 4 * 15 = 720 calls.
    for (int32_t init_mode : {1, 2})
        for (int32_t gravity : {72, 84, 721})
            for (int32_t mode : {0, 1})
                for (int32_t count : {1, 2, 3, 8})
                    for (std::size_t start = 0; start < sets.size(); ++start) {
                        Sgp4Call call;
                        call.init_mode = init_mode;
                        call.gravity_code = gravity;
                        call.mode_code = mode;
                        call.count = count;
                        const std::size_t n_sets = init_mode == 1 ? 1 : static_cast<std::size_t>(count);
                        // Sets and times both wrap around from start. With start 13 and count 4,
                        // init_mode 2 uses sets 13, 14, 0 and 1 with times 5, 6, 7 and 0. With
                        // init_mode 1 and count 8, set 13 alone meets all eight times.
                        for (std::size_t j = 0; j < n_sets; ++j)
                            call.sets.push_back(sets[(start + j) % sets.size()]);
                        for (int32_t j = 0; j < count; ++j)
                            call.times.push_back(k_times[(start + static_cast<std::size_t>(j)) % k_time_count]);
                        call.out_points = static_cast<std::size_t>(count);
                        call.run(lib);
                        // Failing sets still give a call status of 0; their failures appear only
                        // in the point statuses.
                        ASSERT_EQ(call.status, 0) << sets[start].name;
                        for (int32_t s : call.point_status) {
                            EXPECT_EQ(allowed.count(s), 1u) << "point status " << s;
                            seen.insert(s);
                        }
                    }
    // The fixture reaches every point status, so every path was guarded.
    EXPECT_EQ(seen, allowed);
}

// Calls that must touch nothing but status: every array has no element at
// all, so that any access faults.
TEST_F(GuardPage, Sgp4RejectedOrEmptyCallsTouchNoArray)
{
    struct Case {
        int32_t init_mode, gravity, mode, count, status;
    };
    // The last case pairs a count of 0 with init_mode 5 and expects -1: an invalid code takes
    // precedence over an empty batch.
    const Case cases[] = {
        {2, 0, 1, 3, -1},   {2, 1, 1, 3, -1},  {2, 2, 1, 3, -1},  {2, 73, 1, 3, -1},
        {2, -1, 1, 3, -1},  {1, 722, 0, 3, -1}, {2, 72, 2, 3, -1}, {1, 84, -1, 3, -1},
        {0, 72, 1, 3, -1},  {3, 721, 0, 3, -1}, {-1, 84, 1, 3, -1},
        {1, 72, 1, 0, 0},   {2, 84, 0, -1, 0}, {2, 721, 1, INT32_MIN, 0}, {5, 72, 1, 0, -1},
    };
    for (const Case& c : cases) {
        // sets, times and out_points stay empty, so every array pointer except those of the
        // one-element scalars and status lies on a guard page.
        Sgp4Call call;
        call.init_mode = c.init_mode;
        call.gravity_code = c.gravity;
        call.mode_code = c.mode;
        call.count = c.count;
        call.run(lib);
        EXPECT_EQ(call.status, c.status) << "init " << c.init_mode << " gravity " << c.gravity
                                         << " mode " << c.mode << " count " << c.count;
    }
}

TEST_F(GuardPage, UnkozaiReadsAndWritesOnlyTheRequiredElements)
{
    const std::vector<OrbitSet> sets = all_sets();
    // n is separate from count so that a rejected call can announce 4 elements while the arrays
    // hold none.
    auto call = [&](int32_t gravity, int32_t count, std::size_t n, std::size_t start) {
        GuardedArray<double> mm(n), ecc(n), incl(n), sma(n), brouwer(n);
        for (std::size_t i = 0; i < n; ++i) {
            const OrbitSet& s = sets[(start + i) % sets.size()];
            mm[i] = s.mean_motion;
            ecc[i] = s.ecc;
            incl[i] = s.incl;
        }
        mm.make_read_only();
        ecc.make_read_only();
        incl.make_read_only();
        std::unique_ptr<GuardedArray<int32_t>> grav(scalar(gravity)), cnt(scalar(count));
        GuardedArray<int32_t> st(1);
        st.fill(12345);
        lib.unkozai(mm.data(), ecc.data(), incl.data(), grav->data(), cnt->data(), sma.data(),
                    brouwer.data(), st.data());
        return st[0];
    };
    for (int32_t gravity : {72, 84, 721})
        for (int32_t count : {1, 4, 8})
            for (std::size_t start = 0; start < sets.size(); ++start)
                ASSERT_EQ(call(gravity, count, static_cast<std::size_t>(count), start), 0);
    // Nothing to touch: no element in any array.
    for (int32_t gravity : {0, 1, 2, 73, -1})
        EXPECT_EQ(call(gravity, 4, 0, 0), -1) << gravity;
    // Here the gravity code is valid, so a count of zero or below is an empty batch with status 0,
    // not an error.
    for (int32_t count : {0, -1, INT32_MIN})
        EXPECT_EQ(call(72, count, 0, 0), 0) << count;
}

TEST_F(GuardPage, GetconstWritesOnlyItsFiveScalars)
{
    // n is 1 for a valid code and 0 for an invalid one. Status always has its element, as it must
    // be written even on rejection.
    auto call = [&](int32_t gravity, std::size_t n) {
        std::unique_ptr<GuardedArray<int32_t>> grav(scalar(gravity));
        GuardedArray<double> radius(n), mu(n), j2(n), j3(n), j4(n);
        GuardedArray<int32_t> st(1);
        st.fill(12345);
        lib.getconst(grav->data(), radius.data(), mu.data(), j2.data(), j3.data(), j4.data(),
                     st.data());
        return st[0];
    };
    for (int32_t gravity : {72, 84, 721}) EXPECT_EQ(call(gravity, 1), 0) << gravity;
    // An invalid code: the outputs have no element at all.
    for (int32_t gravity : {0, 1, 2, 73, -1, INT32_MAX}) EXPECT_EQ(call(gravity, 0), -1) << gravity;
}

}  // namespace
