#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// A trigger or effect id of a card effect: the text as the card writes it, kept for writing the card back
// and for log lines, and the value it names, read once when the text is set. A text that names no value
// reads as `E::unknown`, which no trigger fires and no action handles. The rules compare values; the text
// stays for the few rules that read its words ("quick", "when_").
template <typename E>
class CardEffectKey {
public:
    CardEffectKey() = default;
    CardEffectKey(std::string text) : text_(std::move(text)), id_(valueOf(text_)) {}  // NOLINT: a text is a key
    CardEffectKey(const char* text) : CardEffectKey(std::string(text)) {}             // NOLINT
    explicit CardEffectKey(std::string_view text) : CardEffectKey(std::string(text)) {}
    explicit CardEffectKey(E id) : text_(enumName(id)), id_(id) {}

    E id() const { return id_; }
    const std::string& text() const { return text_; }
    operator const std::string&() const { return text_; }  // NOLINT: reads as its text
    operator std::string_view() const { return text_; }    // NOLINT

    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    const char* c_str() const { return text_.c_str(); }
    bool starts_with(std::string_view prefix) const { return text_.starts_with(prefix); }
    std::size_t find(std::string_view part, std::size_t from = 0) const { return text_.find(part, from); }

    // The value follows from the text, so the text alone decides equality.
    friend bool operator==(const CardEffectKey& left, const CardEffectKey& right) { return left.text_ == right.text_; }
    friend bool operator==(const CardEffectKey& left, E right) { return left.id_ == right; }
    friend bool operator==(const CardEffectKey& left, std::string_view right) { return left.text_ == right; }
    friend bool operator==(const CardEffectKey& left, const std::string& right) { return left.text_ == right; }
    friend bool operator==(const CardEffectKey& left, const char* right) { return left.text_ == right; }

    friend std::string operator+(const CardEffectKey& left, const std::string& right) { return left.text_ + right; }
    friend std::string operator+(const CardEffectKey& left, const char* right) { return left.text_ + right; }
    friend std::string operator+(const std::string& left, const CardEffectKey& right) { return left + right.text_; }
    friend std::string operator+(std::string&& left, const CardEffectKey& right) {
        return std::move(left) + right.text_;
    }
    friend std::string operator+(const char* left, const CardEffectKey& right) { return left + right.text_; }
    template <typename Stream>
    friend Stream& operator<<(Stream& stream, const CardEffectKey& key) {
        stream << key.text_;
        return stream;
    }

private:
    static E valueOf(std::string_view text) { return enumFromName<E>(text).value_or(E::unknown); }

    std::string text_;
    E id_ = E::unknown;
};

}  // namespace quorvane
