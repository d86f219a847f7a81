#pragma once

#include <cstdint>
#include <functional>

namespace quorvane {

// Work for a later turn of the event loop, run in the order it was queued. All the work queued during one
// turn travels in a single posted event, instead of one event (and one wake-up of the loop) each; work
// queued while that event runs waits for the next turn, as separately posted events would.
class LaterQueue {
public:
    // Queues `work` for the next turn; dropped when there is no application (at exit).
    static void post(std::function<void()> work);
    // Whether work is waiting for a later turn.
    static bool hasPending();
    // Runs turns of queued work at once, until none is waiting or `maxTurns` turns have run (work that
    // keeps queueing more would otherwise never end); returns whether the queue is empty. For the end of
    // the program and of a test program, when nothing else will turn the event loop for it.
    static bool runUntilEmpty(int maxTurns);
    // Counts every queued work and every coroutine resumed straight from a timer: when it has not moved
    // across a step, that step started nothing.
    static std::uint64_t activity();
    static void noteResume();

    // While a scope of this kind lives, queued work waits for whoever drives the queue in-process (a
    // headless match in virtual time runs its turns itself with runUntilEmpty(1)) instead of waking the
    // event loop; work still waiting when the last scope ends goes to the event loop as usual.
    class DrivenInProcess {
    public:
        DrivenInProcess();
        ~DrivenInProcess();
        DrivenInProcess(const DrivenInProcess&) = delete;
        DrivenInProcess& operator=(const DrivenInProcess&) = delete;
    };
};

}  // namespace quorvane
