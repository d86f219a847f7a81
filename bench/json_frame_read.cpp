// Reading one frame from the network of just under the 1 MiB frame limit, in each shape a hostile peer
// may choose: one object of very many keys, many small objects, a long array of numbers, one long string
// full of escapes, objects nested to the nesting limit over and over, and a game message of typical size
// padded with one long text. Target: any shape read within 20 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/json.h"
#include "net/game_connection.h"
#include "net/message_limits.h"

namespace {

using quorvane::GameConnection;

constexpr std::size_t kFrameBytes = quorvane::kMaxIncomingMessageBytes - 1024;

// Repeats `item(i)` (joined by commas) between `open` and `close` while the frame stays under the size.
template <typename Item>
std::string frameOf(const std::string& open, Item item, const std::string& close) {
    std::string text = open;
    for (int i = 0;; ++i) {
        const std::string next = (i ? "," : "") + item(i);
        if (text.size() + next.size() + close.size() > kFrameBytes)
            break;
        text += next;
    }
    return text + close;
}

std::string manyKeys() {
    return frameOf(R"({"type":"game_action","action":"move",)",
                   [](int i) { return "\"k" + std::to_string(i) + "\":0"; }, "}");
}

std::string manySmallObjects() {
    return frameOf(R"({"type":"game_action","action":"move","items":[)",
                   [](int i) { return "{\"a\":" + std::to_string(i) + "}"; }, "]}");
}

std::string manyNumbers() {
    return frameOf(R"({"type":"game_action","action":"move","items":[)", [](int i) { return std::to_string(i); }, "]}");
}

std::string escapedString() {
    std::string text = R"({"type":"game_action","action":"move","unitId":")";
    while (text.size() + 16 < kFrameBytes)
        text += "\\u00e9\\n\\\"";
    return text + "\"}";
}

std::string deepNesting() {
    const int depth = quorvane::json::kMaxNestingDepth - 2;
    const std::string nest =
        std::string(static_cast<std::size_t>(depth), '[') + "1" + std::string(static_cast<std::size_t>(depth), ']');
    return frameOf(R"({"type":"game_action","action":"move","items":[)", [&](int) { return nest; }, "]}");
}

std::string paddedMessage() {
    std::string text = R"({"type":"game_action","action":"move","unitId":"u1","position":{"row":3,"col":4},"x":")";
    text += std::string(kFrameBytes - text.size() - 2, 'a');
    return text + "\"}";
}

// Reads the frame that `make` builds (built once, outside the timing).
void BM_ReadFrame(benchmark::State& state, std::string (*make)()) {
    const std::string frame = make();
    for (auto _ : state) {
        GameConnection::IncomingFrame read = GameConnection::readFrame(frame);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frame.size()));
}

BENCHMARK_CAPTURE(BM_ReadFrame, many_keys, &manyKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrame, many_small_objects, &manySmallObjects)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrame, many_numbers, &manyNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrame, one_escaped_string, &escapedString)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrame, nested_to_the_limit, &deepNesting)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrame, padded_message, &paddedMessage)->Unit(benchmark::kMillisecond);

}  // namespace
