#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "model/board_layout.h"
#include "model/position.h"

namespace quorvane {

// A set of cells that remembers the order in which they were added, as vision results and the seats'
// visible cells do. Board cells are tested in constant time; a cell off the board may be held too but
// is looked up by a scan.
class PositionSet {
public:
    using const_iterator = std::vector<Position>::const_iterator;

    PositionSet() = default;
    PositionSet(std::initializer_list<Position> cells) {
        for (Position cell : cells)
            insert(cell);
    }

    // False when the cell was already there (its place in the order does not change).
    bool insert(Position cell) {
        if (isBoardCell(cell)) {
            auto bit = index(cell);
            if (onBoard_.test(bit))
                return false;
            onBoard_.set(bit);
        } else if (containsOffBoard(cell)) {
            return false;
        }
        order_.push_back(cell);
        return true;
    }

    bool contains(Position cell) const {
        return isBoardCell(cell) ? onBoard_.test(index(cell)) : containsOffBoard(cell);
    }

    void clear() {
        order_.clear();
        onBoard_.reset();
    }

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }
    // The cells in the order they were added.
    const std::vector<Position>& inOrder() const { return order_; }

    // Same cells in the same order.
    friend bool operator==(const PositionSet& a, const PositionSet& b) { return a.order_ == b.order_; }

private:
    static constexpr int kSize = board_layout::kBoardSize;

    static bool isBoardCell(Position cell) {
        return cell.row >= 0 && cell.row < kSize && cell.col >= 0 && cell.col < kSize;
    }
    static std::size_t index(Position cell) { return static_cast<std::size_t>(cell.row * kSize + cell.col); }
    bool containsOffBoard(Position cell) const {
        for (Position held : order_)
            if (held == cell)
                return true;
        return false;
    }

    std::vector<Position> order_;
    std::bitset<kSize * kSize> onBoard_;
};

}  // namespace quorvane
