#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/log.h"
#include "model/match_context.h"

namespace quorvane::testing {

// Thrown out of a diagnostic line once a match has written more lines than its budget.
class DiagnosticBudgetSpent : public std::runtime_error {
public:
    DiagnosticBudgetSpent() : std::runtime_error("the match wrote more diagnostic lines than its budget") {}
};

// Bounds a whole match by the diagnostic lines it writes, so that a loop that never yields to the event
// loop (and so never lets virtual time pass) fails the match instead of holding the machine: once the
// budget is spent, every further line throws DiagnosticBudgetSpent out of the code that writes it and is
// not kept. A loop that swallows the error and goes on writing aborts the program at twice the budget.
// `disarm` lets the match be torn down quietly.
class DiagnosticBudget {
public:
    DiagnosticBudget(MatchContext& context, std::size_t lines) : state_(std::make_shared<State>()) {
        state_->budget = lines;
        LogCallback inner = std::move(context.diagnostics);
        context.diagnostics = [state = state_, inner = std::move(inner)](const std::string& line) {
            if (!state->armed || ++state->written <= state->budget) {
                if (inner)
                    inner(line);
                return;
            }
            if (state->written > 2 * state->budget) {
                std::fprintf(stderr, "a match went on writing past twice its diagnostic budget: %s\n", line.c_str());
                std::abort();
            }
            if (state->lastLine.empty())
                state->lastLine = line;
            throw DiagnosticBudgetSpent();
        };
    }

    bool spent() const { return state_->written > state_->budget; }
    // The first line past the budget.
    const std::string& firstLineOver() const { return state_->lastLine; }
    void disarm() { state_->armed = false; }

private:
    struct State {
        std::size_t budget = 0;
        std::size_t written = 0;
        bool armed = true;
        std::string lastLine;
    };
    std::shared_ptr<State> state_;
};

}  // namespace quorvane::testing
