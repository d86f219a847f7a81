// Reading one frame from the network of just under the 1 MiB frame limit, in each shape a hostile peer
// may choose: objects of very many keys (keys that all share one value of the standard string hash, random
// keys, keys with a long common prefix, one key repeated), many small objects, long arrays of integers,
// reals slow to convert and literals, long strings (escapes, surrogate pairs, plain text), one number of
// very many digits, objects nested to the nesting limit over and over, white space, a game message of
// typical size padded with one long text, and long texts refused only at their end (a byte that is not
// UTF-8, a number beyond the range of a double). Target: any shape read or refused within 20 ms.
//
// `--write_frames=DIR` writes each frame to DIR/<shape>.json instead of running the benchmarks: the seeds
// of the frame reader's fuzz target (fuzz/seeds/game_connection_frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/json.h"
#include "net/game_connection.h"
#include "net/message_limits.h"
#include "string_hash_collisions.h"

namespace {

using quorvane::GameConnection;

constexpr std::size_t kFrameBytes = quorvane::kMaxIncomingMessageBytes - 1024;
// The most keys one text may hold (the reader's limit), less the few of the message itself, each long
// enough that that many of them fill the frame.
constexpr std::size_t kKeysInFrame = 8'192 - 8;
constexpr std::size_t kKeyBytes = kFrameBytes / kKeysInFrame - 7;
constexpr const char* kHead = R"({"type":"game_action","action":"move",)";

// Repeats `item(i)` (joined by commas) between `open` and `close` while the frame stays under the size
// and, when given, until `count` items.
template <typename Item>
std::string frameOf(const std::string& open, Item item, const std::string& close, std::size_t count = SIZE_MAX) {
    std::string text = open;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string next = std::string(i ? "," : "") + item(i);
        if (text.size() + next.size() + close.size() > kFrameBytes)
            break;
        text += next;
    }
    return text + close;
}

// An object of `count` keys from `key(i)`, each with the value 0, after the message's own keys.
template <typename Key>
std::string objectOfKeys(Key key, std::size_t count) {
    return frameOf(
        kHead, [&](std::size_t i) { return "\"" + key(i) + "\":0"; }, "}", count);
}

// As many keys as a text may hold, all with one hash, as long as the frame allows.
std::string collidingKeys() {
    static const quorvane::bench::StringHashCollisions keys(std::string(kKeyBytes - 32, 'k'), 2, 128);
    return objectOfKeys([](std::size_t i) { return keys.key(i); }, kKeysInFrame);
}

// 4,096 keys of 192 bytes with one hash: fewer keys, each longer, so each comparison reads more.
std::string collidingLongKeys() {
    static const quorvane::bench::StringHashCollisions keys(std::string(160, 'k'), 2, 64);
    return objectOfKeys([](std::size_t i) { return keys.key(i); }, 4096);
}

std::string randomKeys() {
    std::mt19937_64 random(7);
    return objectOfKeys(
        [&](std::size_t) {
            std::string key(kKeyBytes, 'a');
            for (char& c : key)
                c = static_cast<char>('a' + random() % 26);
            return key;
        },
        kKeysInFrame);
}

// Keys that differ only in their last characters: each comparison of an ordered index reads them whole.
std::string commonPrefixKeys() {
    const std::string prefix(240, 'p');
    return objectOfKeys([&](std::size_t i) { return prefix + std::to_string(1'000'000 + i); }, kKeysInFrame);
}

std::string oneKeyRepeated() {
    return objectOfKeys([](std::size_t) { return std::string("unitId"); }, kKeysInFrame);
}

std::string manyKeys() {
    return objectOfKeys([](std::size_t i) { return "k" + std::to_string(i); }, SIZE_MAX);
}

std::string manySmallObjects() {
    return frameOf(
        std::string(kHead) + R"("items":[)", [](std::size_t i) { return "{\"a\":" + std::to_string(i) + "}"; }, "]}");
}

std::string manyIntegers() {
    return frameOf(
        std::string(kHead) + R"("items":[)", [](std::size_t i) { return std::to_string(i); }, "]}");
}

// Reals that are slow to convert exactly: long mantissas near the ends of the range of a double.
std::string manyLongReals() {
    return frameOf(
        std::string(kHead) + R"("items":[)",
        [](std::size_t i) { return "2.2250738585072011" + std::to_string(i) + "e-308"; }, "]}");
}

// The shortest real that is slow to convert (the smallest denormal), as many as a frame may hold values.
std::string manyTinyReals() {
    return frameOf(
        std::string(kHead) + R"("items":[)", [](std::size_t) { return std::string("5e-324"); }, "]}", 32'768 - 8);
}

std::string manyLiterals() {
    return frameOf(
        std::string(kHead) + R"("items":[)",
        [](std::size_t i) { return i % 3 == 0   ? "null"
                                   : i % 3 == 1 ? "true"
                                                : "false"; }, "]}");
}

std::string oneLongNumber() {
    std::string text = std::string(kHead) + R"("position":1.)";
    text += std::string(kFrameBytes - text.size() - 8, '7');
    return text + "e-5}";
}

std::string escapedString() {
    std::string text = std::string(kHead) + R"("unitId":")";
    while (text.size() + 16 < kFrameBytes)
        text += "\\u00e9\\n\\\"";
    return text + "\"}";
}

std::string surrogatePairs() {
    std::string text = std::string(kHead) + R"("unitId":")";
    while (text.size() + 16 < kFrameBytes)
        text += "\\ud83d\\ude00";
    return text + "\"}";
}

std::string deepNesting() {
    const int depth = quorvane::json::kMaxNestingDepth - 2;
    const std::string nest =
        std::string(static_cast<std::size_t>(depth), '[') + "1" + std::string(static_cast<std::size_t>(depth), ']');
    return frameOf(
        std::string(kHead) + R"("items":[)", [&](std::size_t) { return nest; }, "]}");
}

std::string whiteSpace() {
    std::string text = "{";
    text += std::string(kFrameBytes / 2, ' ');
    text += R"("type":"ping")";
    text += std::string(kFrameBytes - text.size() - 1, '\n');
    return text + "}";
}

std::string paddedMessage() {
    std::string text = R"({"type":"game_action","action":"move","unitId":"u1","position":{"row":3,"col":4},"x":")";
    text += std::string(kFrameBytes - text.size() - 2, 'a');
    return text + "\"}";
}

// A long plain text that ends in a byte that is not UTF-8: refused only once all of it was read.
std::string badByteAtTheEnd() {
    std::string text = std::string(kHead) + R"("unitId":")";
    text += std::string(kFrameBytes - text.size() - 3, 'a');
    return text + "\xff\"}";
}

// A long text, then a number beyond the range of a double: refused, and read a second time to name its key.
std::string numberOutOfRangeAtTheEnd() {
    std::string text = std::string(kHead) + R"("unitId":")";
    text += std::string(kFrameBytes - text.size() - 16, 'a');
    return text + R"(","n":1e400})";
}

struct Shape {
    const char* name;
    std::string (*make)();
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all{
        {"colliding_keys", &collidingKeys},
        {"colliding_long_keys", &collidingLongKeys},
        {"random_keys", &randomKeys},
        {"common_prefix_keys", &commonPrefixKeys},
        {"one_key_repeated", &oneKeyRepeated},
        {"many_keys", &manyKeys},
        {"many_small_objects", &manySmallObjects},
        {"many_integers", &manyIntegers},
        {"many_long_reals", &manyLongReals},
        {"many_tiny_reals", &manyTinyReals},
        {"many_literals", &manyLiterals},
        {"one_long_number", &oneLongNumber},
        {"one_escaped_string", &escapedString},
        {"surrogate_pairs", &surrogatePairs},
        {"nested_to_the_limit", &deepNesting},
        {"white_space", &whiteSpace},
        {"padded_message", &paddedMessage},
        {"bad_byte_at_the_end", &badByteAtTheEnd},
        {"number_out_of_range_at_the_end", &numberOutOfRangeAtTheEnd},
    };
    return all;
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

int writeFrames(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const Shape& shape : shapes()) {
        std::ofstream file(folder / (std::string(shape.name) + ".json"), std::ios::binary);
        file << shape.make();
        if (!file)
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kWriteFrames = "--write_frames=";
    for (int i = 1; i < argc; ++i)
        if (std::string_view argument = argv[i]; argument.starts_with(kWriteFrames))
            return writeFrames(std::string(argument.substr(kWriteFrames.size())));
    for (const Shape& shape : shapes())
        benchmark::RegisterBenchmark((std::string("BM_ReadFrame/") + shape.name).c_str(), BM_ReadFrame, shape.make)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
