/*
 * Builds log lines and sends each to the capture hook or, when none is set, to stdout. line() adds
 * the component prefix and passes the result to text(), which picks the destination.
 */
#include "foundation/log.h"

#include <atomic>
#include <cstdio>

namespace quorvane {
namespace {
std::function<void(const std::string&)>& captureHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::atomic<bool> linesEnabled{true};
}  // namespace

bool Log::enabled() {
    return linesEnabled.load(std::memory_order_relaxed);
}

void Log::setEnabled(bool enabled) {
    linesEnabled.store(enabled, std::memory_order_relaxed);
}

std::string Log::format(std::string_view component, std::string_view message) {
    std::string text;
    // The 3 covers '[', ']' and the space: "net" and "up" give "[net] up", 3 + 2 + 3 = 8.
    text.reserve(component.size() + message.size() + 3);
    text += '[';
    text += component;
    text += "] ";
    text += message;
    return text;
}

void Log::line(std::string_view component, std::string_view message) {
    // Checked before text() checks it again, to spare a disabled log the formatting.
    if (!enabled())
        return;
    text(format(component, message));
}

void Log::text(std::string_view formattedLine) {
    if (!enabled())
        return;
    if (auto& hook = captureHook()) {
        hook(std::string(formattedLine));
        return;
    }
    std::fwrite(formattedLine.data(), 1, formattedLine.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Returns the replaced hook so a caller can restore it; an empty one brings stdout back.
std::function<void(const std::string&)> Log::setCaptureHook(std::function<void(const std::string&)> hook) {
    auto previous = std::move(captureHook());
    captureHook() = std::move(hook);
    return previous;
}

}  // namespace quorvane
