// Shared by the fuzz targets: each target is one LLVMFuzzerTestOneInput that hands the input to one
// reader of outside data and catches only the errors that reader documents. Anything else that escapes
// (another exception, a sanitizer report) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/json.h"
#include "foundation/log.h"

namespace quorvane::fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Readers log what they skip; thousands of lines a second would only slow the run down.
inline void silenceLog() {
    static const bool silenced = [] {
        Log::setCaptureHook([](const std::string&) {});
        return true;
    }();
    (void)silenced;
}

// Runs `read` and swallows the reader's documented refusal.
template <typename Read>
void refusingJsonFormatErrors(Read&& read) {
    try {
        read();
    } catch (const JsonFormatError&) {
    }
}

}  // namespace quorvane::fuzz
