#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/enum_names.h"
#include "model/status_id.h"

namespace quorvane {

// A unit's status list: its texts in the order they were given, as the panels show them and the match log
// writes them, and a bit per status of fixed meaning (`StatusId`), so that the rules test those without
// comparing texts. The list also holds texts of no fixed meaning (the ids of the card's passive effects).
class StatusList {
public:
    using const_iterator = std::vector<std::string>::const_iterator;

    StatusList() = default;
    StatusList(std::vector<std::string> texts);  // NOLINT(google-explicit-constructor): a list assigns as before
    StatusList(std::initializer_list<std::string> texts) : StatusList(std::vector<std::string>(texts)) {}

    const std::vector<std::string>& texts() const { return texts_; }
    operator const std::vector<std::string>&() const { return texts_; }  // NOLINT(google-explicit-constructor)

    bool has(StatusId status) const { return (known_ & bitOf(status)) != 0; }
    bool has(std::string_view text) const;

    // Appends the text unless the list holds it already.
    void add(std::string_view text);
    // Appends the text, also when the list holds it already.
    void push_back(std::string text);
    // Removes the first entry of that text; false when there was none.
    bool removeFirst(std::string_view text);
    bool removeFirst(StatusId status) { return has(status) && removeFirst(enumName(status)); }
    // Removes every entry of that text.
    void removeAll(std::string_view text);
    void clear() {
        texts_.clear();
        known_ = 0;
    }

    std::size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }
    const_iterator begin() const { return texts_.begin(); }
    const_iterator end() const { return texts_.end(); }

    friend bool operator==(const StatusList& a, const StatusList& b) { return a.texts_ == b.texts_; }
    friend bool operator==(const StatusList& a, const std::vector<std::string>& b) { return a.texts_ == b; }

private:
    static std::uint32_t bitOf(StatusId status) { return std::uint32_t{1} << static_cast<unsigned>(status); }
    // The bit of the text's status, 0 for a text of no fixed meaning.
    static std::uint32_t bitOf(std::string_view text);
    void recountBits();

    std::vector<std::string> texts_;
    std::uint32_t known_ = 0;
};

}  // namespace quorvane
