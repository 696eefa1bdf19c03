/*
 * Runs jobs in parallel while keeping their order: the calling thread makes and finishes each job
 * in sequence, and pool threads do the work in between. Slots form a ring reused job after job,
 * and one mutex guards the queue, the worked flags and quit. The callbacks run with the mutex
 * released.
 */
#include "ordered_pipeline.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

void run_on_this_thread(const std::function<bool(std::size_t)>& make,
                        const std::function<void(std::size_t)>& work,
                        const std::function<bool(std::size_t)>& finish)
{
    while (make(0)) {
        work(0);
        if (!finish(0)) return;
    }
}

}  // namespace

void run_in_order(int workers, std::size_t slots, const std::function<bool(std::size_t)>& make,
                  const std::function<void(std::size_t)>& work,
                  const std::function<bool(std::size_t)>& finish)
{
    if (workers <= 1 || slots <= 1) {
        run_on_this_thread(make, work, finish);
        return;
    }

    // Job j lives in slot j % slots; it may be made once job j - slots is
    // finished.
    std::mutex mutex;
    std::condition_variable to_work, to_finish;
    std::deque<std::size_t> queue;            // slots made, waiting for a worker
    std::vector<char> worked(slots, 0);       // per slot: work done, not yet finished
    bool quit = false;

    const auto worker = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            to_work.wait(lock, [&] { return quit || !queue.empty(); });
            if (quit) return;
            const std::size_t slot = queue.front();
            queue.pop_front();
            lock.unlock();
            work(slot);
            lock.lock();
            worked[slot] = 1;
            to_finish.notify_one();
        }
    };
    // A thread the system cannot start leaves the work to those it did
    // start, or to this thread alone.
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers));
    for (int k = 0; k < workers; ++k) {
        // A vector destroyed while it holds running threads ends the program, so a failed start is
        // caught here and the loop below still reaches the joins.
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (pool.empty()) {
        run_on_this_thread(make, work, finish);
        return;
    }

    std::uint64_t made = 0, finished = 0;
    bool stream_over = false;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        const std::size_t oldest = static_cast<std::size_t>(finished % slots);
        // Only the oldest job may be finished, even if later ones are done. Finishing comes before
        // making, which frees slots early.
        if (finished < made && worked[oldest]) {
            worked[oldest] = 0;
            lock.unlock();
            const bool go_on = finish(oldest);
            lock.lock();
            ++finished;
            if (!go_on) break;
            continue;
        }
        // With 4 slots, 5 finished and 8 made, job 8 goes into slot 0, as 8 - 5 < 4; job 9 must
        // wait until job 5 in slot 1 is finished.
        if (!stream_over && made - finished < slots) {
            const std::size_t slot = static_cast<std::size_t>(made % slots);
            lock.unlock();
            const bool more = make(slot);
            lock.lock();
            if (more) {
                queue.push_back(slot);
                ++made;
                to_work.notify_one();
            } else {
                stream_over = true;
            }
            // Workers may have finished jobs while the mutex was released, so every condition is
            // tested afresh.
            continue;
        }
        if (stream_over && finished == made) break;
        // Here at least one job is unfinished, so a worker will still notify. The mutex is held
        // from the tests to the wait, so that signal cannot slip between them.
        to_finish.wait(lock);
    }
    // Slots still queued after finish returned false are dropped; work already begun runs to its
    // end before the joins return.
    quit = true;
    lock.unlock();
    to_work.notify_all();
    for (std::thread& t : pool) t.join();
}
