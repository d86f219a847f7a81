#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorvane {

// A per-object log slot: owners of a match object set it to receive its diagnostic lines; without one the
// object stays silent.
using LogCallback = std::function<void(const std::string&)>;

// Console diagnostics: every line begins with the component's name in square brackets
// ("[TurnManager] Phase changed"). Tests may capture the lines instead of printing them.
class Log {
public:
    // Prints "[component] message" (or hands it to the capture hook); nothing at all while switched off.
    static void line(std::string_view component, std::string_view message);
    // Prints a line that is already formatted ("[component] message"), under the same switch and hook.
    static void text(std::string_view formattedLine);

    // Console lines are on unless switched off (a soak of many matches); the check comes before any
    // formatting, so lines cost next to nothing while off.
    static bool enabled();
    static void setEnabled(bool enabled);

    // The full line "[component] message".
    static std::string format(std::string_view component, std::string_view message);

    // While set, lines go to the hook instead of the console. Returns the previous hook.
    static std::function<void(const std::string&)> setCaptureHook(std::function<void(const std::string&)> hook);
};

}  // namespace quorvane
