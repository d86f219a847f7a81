#pragma once

// Object keys that all share one value of the standard library's string hash, for frames that a hostile
// peer may build against a reader that indexes keys by that hash.
//
// libstdc++ hashes a string with a 64-bit Murmur mix and a fixed seed. Each 8-byte block b of the text
// changes the state h to (h ^ mix(b)) * m, and mix is a bijection. So for a group of two blocks, any first
// block can be paired with the one second block that leaves the state as another spelling of the group
// does; a key made of such groups has as many spellings with one hash as the product of the spellings of
// its groups. Spellings are searched among printable ASCII texts (no quote, no backslash), so each one is
// a plain JSON string.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace quorvane::bench {

class StringHashCollisions {
public:
    // Keys of `prefix` followed by `groups` 16-byte groups of `spellingsPerGroup` spellings each.
    StringHashCollisions(std::string prefix, std::size_t groups, std::size_t spellingsPerGroup)
        : prefix_(std::move(prefix)) {
        std::mt19937_64 random(83);
        prefix_.resize(prefix_.size() / 8 * 8);  // whole blocks keep the groups aligned to blocks
        const std::size_t length = prefix_.size() + 16 * groups;
        // The state after the prefix, with the seed and the length mixed in as the hash does.
        std::uint64_t state = kSeed ^ (length * kMul);
        for (std::size_t at = 0; at < prefix_.size(); at += 8)
            state = step(state, load(prefix_.data() + at));
        for (std::size_t g = 0; g < groups; ++g) {
            std::vector<std::string> spellings;
            std::string first = printable(random);
            const std::uint64_t after = step(step(state, load(first.data())), load(first.data() + 8));
            spellings.push_back(first);
            while (spellings.size() < spellingsPerGroup) {
                const std::string head = printable(random).substr(0, 8);
                // The second block that takes the state to `after`.
                const std::uint64_t wanted = (after * kMulInverse) ^ ((state ^ mix(load(head.data()))) * kMul);
                const std::uint64_t block = unmix(wanted);
                std::string tail(8, '\0');
                std::memcpy(tail.data(), &block, 8);
                if (isPlain(tail) && head + tail != first)
                    spellings.push_back(head + tail);
            }
            state = after;
            groups_.push_back(std::move(spellings));
        }
    }

    // How many distinct keys there are.
    std::size_t size() const {
        std::size_t count = 1;
        for (const auto& spellings : groups_)
            count *= spellings.size();
        return count;
    }

    // The `index`-th key (0 <= index < size()).
    std::string key(std::size_t index) const {
        std::string text = prefix_;
        for (const auto& spellings : groups_) {
            text += spellings[index % spellings.size()];
            index /= spellings.size();
        }
        return text;
    }

private:
    static constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
    static constexpr std::uint64_t kSeed = 0xc70f6907ULL;
    static constexpr std::uint64_t kMulInverse = [] {
        std::uint64_t inverse = kMul;  // Newton's iteration: each step doubles the correct low bits
        for (int i = 0; i < 6; ++i)
            inverse *= 2 - kMul * inverse;
        return inverse;
    }();
    static_assert(kMul * kMulInverse == 1);

    static std::uint64_t shiftMix(std::uint64_t v) { return v ^ (v >> 47); }  // its own inverse
    static std::uint64_t mix(std::uint64_t block) { return shiftMix(block * kMul) * kMul; }
    static std::uint64_t unmix(std::uint64_t mixed) { return shiftMix(mixed * kMulInverse) * kMulInverse; }
    static std::uint64_t step(std::uint64_t state, std::uint64_t block) { return (state ^ mix(block)) * kMul; }
    static std::uint64_t load(const char* bytes) {
        std::uint64_t block;
        std::memcpy(&block, bytes, 8);
        return block;
    }
    static bool isPlain(const std::string& text) {
        for (const char c : text)
            if (c < 0x20 || c > 0x7e || c == '"' || c == '\\')
                return false;
        return true;
    }
    static std::string printable(std::mt19937_64& random) {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string text(16, 'a');
        for (char& c : text)
            c = kLetters[random() % (sizeof kLetters - 1)];
        return text;
    }

    std::string prefix_;
    std::vector<std::vector<std::string>> groups_;
};

}  // namespace quorvane::bench
