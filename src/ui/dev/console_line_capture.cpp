/*
 * Chains a callback onto the process's console log. A line goes first to the hook found at
 * construction, or to stdout when there was none, and then to the callback. Nested captures must
 * end in reverse order, because each puts back the hook it found.
 */
#include "ui/dev/console_line_capture.h"

#include <cstdio>
#include <memory>

#include "foundation/log.h"

namespace quorvane {
namespace {

int& activeCaptures() {
    static int count = 0;
    return count;
}

}  // namespace

ConsoleLineCapture::ConsoleLineCapture(std::function<void(const std::string&)> keep) {
    ++activeCaptures();
    // The previous hook is shared with the new one, which prints through it.
    auto printer = std::make_shared<std::function<void(const std::string&)>>();
    // The old hook is known only once this call returns, so the lambda reads it through the shared
    // holder filled just after.
    previous_ = Log::setCaptureHook([printer, keep = std::move(keep)](const std::string& line) {
        if (*printer) {
            (*printer)(line);
        } else {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        keep(line);
    });
    *printer = previous_;
}

ConsoleLineCapture::~ConsoleLineCapture() {
    Log::setCaptureHook(previous_);
    --activeCaptures();
}

bool ConsoleLineCapture::isActive() {
    return activeCaptures() > 0;
}

}  // namespace quorvane
