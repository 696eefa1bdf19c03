// Jobs made in order, worked on threads, finished in the order they were
// made: what a host uses to spread the work on a stream of element sets
// over threads while its output stays that of one thread.
#pragma once

#include <cstddef>
#include <functional>

// Runs the jobs of a stream. The caller owns `slots` job objects, numbered
// 0 .. slots-1; a slot holds one job from its making to its finishing, so
// that at most `slots` jobs exist at once and memory stays bounded however
// long the stream.
//
//   make(slot)    fills the slot with the next job of the stream; false
//                 when the stream has ended (the slot is then unused).
//                 Called on the calling thread.
//   work(slot)    does the job's work. Called on one of `workers` threads,
//                 for jobs in any order, several at once in distinct slots.
//   finish(slot)  hands the job on. Called on the calling thread, once per
//                 job, in the order of making; false stops the stream: no
//                 job is made or finished after it, jobs at work are let
//                 finish their work and are dropped.
//
// With workers <= 1 or slots <= 1, every call is made on the calling
// thread, each job made, worked and finished before the next is made.
// Returns when every job made is finished or dropped, every thread joined.
void run_in_order(int workers, std::size_t slots, const std::function<bool(std::size_t)>& make,
                  const std::function<void(std::size_t)>& work,
                  const std::function<bool(std::size_t)>& finish);
