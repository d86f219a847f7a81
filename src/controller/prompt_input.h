#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quorvane {

// What the prompts, the aiming strip and the action panels do with the person's input: answer a standby
// or response prompt and confirm or cancel a selection being made. Implemented by `PersonInput`.
class PromptInput {
public:
    virtual void continueStandbyPhase() = 0;
    virtual void passResponseWindow() = 0;
    // Activates the response pool's effect at `index`; the refusal text otherwise.
    virtual std::optional<std::string> useResponseEffect(std::size_t index) = 0;
    virtual void confirmTributeSelection() = 0;
    virtual void cancelTributeSelection() = 0;
    virtual void onAbilityCostCancelled() = 0;

protected:
    ~PromptInput() = default;
};

}  // namespace quorvane
