// Stack depth of one call of each export: the call runs on a thread whose
// stack this program provides and paints beforehand; from the frame that
// makes the call down to the deepest byte that no longer holds the paint is
// what the call used (its mathematics calls included). An empty call shows
// what the calling frames themselves add.
#include "orv_library.h"
#include "scenarios.h"

#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t k_stack_size = 1 << 20;
constexpr unsigned char k_paint = 0xA5;

struct Job {
    std::function<void()> call;
    const unsigned char* frame = nullptr;  // an address in the calling frame
};

void* run_job(void* arg)
{
    Job* job = static_cast<Job*>(arg);
    volatile unsigned char marker = 0;
    job->frame = const_cast<const unsigned char*>(&marker);
    job->call();
    return nullptr;
}

// Bytes of the painted stack that `call` touched, from its top.
std::size_t touched(const std::function<void()>& call)
{
    std::vector<unsigned char> stack(k_stack_size + 4096);
    // The stack must be 16-byte aligned; paint all of it.
    auto base = reinterpret_cast<std::uintptr_t>(stack.data());
    base = (base + 4095) & ~static_cast<std::uintptr_t>(4095);
    unsigned char* low = reinterpret_cast<unsigned char*>(base);
    std::memset(low, k_paint, k_stack_size);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstack(&attr, low, k_stack_size);
    Job job{call};
    pthread_t thread;
    if (pthread_create(&thread, &attr, run_job, &job) != 0) {
        std::fprintf(stderr, "pthread_create failed\n");
        return 0;
    }
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);

    std::size_t i = 0;
    while (i < k_stack_size && low[i] == k_paint) ++i;
    return static_cast<std::size_t>(job.frame - (low + i));
}

void run_sgp4(Sgp4Batch& b)
{
    orv_library().sgp4(&b.init_mode, b.epoch.data(), b.ecc.data(), b.incl.data(),
                       b.argp.data(), b.raan.data(), b.mean_anomaly.data(),
                       b.mean_motion.data(), b.bstar.data(), &b.gravity_code,
                       &b.mode_code, b.time.data(), &b.count, b.pos.data(),
                       b.vel.data(), b.elements.data(), b.point_status.data(),
                       &b.status);
}

}  // namespace

int main()
{
    const OrvLibrary& lib = orv_library();
    if (lib.sgp4 == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", ORV_TLE_LIBRARY_PATH);
        return 1;
    }

    // Every symbol is bound at load (RTLD_NOW); one call of each export on
    // this thread first, so that no first-call work lands in a measurement.
    UnkozaiBatch u = make_unkozai_batch(4);
    const auto unkozai = [&] {
        lib.unkozai(u.mean_motion.data(), u.ecc.data(), u.incl.data(), &u.gravity_code,
                    &u.count, u.semi_major_axis.data(), u.brouwer_mean_motion.data(),
                    &u.status);
    };
    const auto getconst = [&] {
        const int32_t code = 84;
        double radius, mu, j2, j3, j4;
        int32_t status;
        lib.getconst(&code, &radius, &mu, &j2, &j3, &j4, &status);
    };
    unkozai();
    getconst();
    lib.installed();

    std::printf("| call | stack bytes |\n|---|---:|\n");
    const auto report = [&](const std::string& name, const std::function<void()>& call) {
        call();  // warm-up on the main thread
        std::printf("| %s | %zu |\n", name.c_str(), touched(call));
    };

    report("(empty call)", [] {});

    report("Orv_installed", [&] { lib.installed(); });
    report("Orv_tle_getconst", getconst);
    report("Orv_tle_unkozai", unkozai);
    for (const Orbit orbit : {Orbit::near_full_drag, Orbit::near_low, Orbit::deep,
                              Orbit::one_day, Orbit::half_day}) {
        for (const int32_t init_mode : {1, 2}) {
            Sgp4Batch b = make_sgp4_batch(orbit, init_mode, 4, 30.0, true);
            report(std::string("Orv_tle_sgp4 ") + orbit_name(orbit) + " init_mode " +
                       std::to_string(init_mode),
                   [&] { run_sgp4(b); });
        }
    }
    return 0;
}
