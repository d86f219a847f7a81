#pragma once

#include <cstdint>
#include <utility>

#include <tsl/ordered_map.h>

#include "model/position.h"
#include "model/tile.h"

namespace quorvane {

// The tiles of a board, keyed by cell. Iteration follows insertion order (row by row for the built-in
// board, record order for a board map); rules that walk the board break ties by this order.
//
// It carries a stamp that changes whenever the tiles may have changed: every access that can change a
// tile (a non-const `operator[]`, `at`, `find`, `begin`, `end`, an insertion or removal, an assignment)
// takes a new one, as does every copy. Equal stamps on the same board therefore mean the same tiles, so
// what is derived from them (the vision pass's blockers) can be kept until the stamp moves. The stamps
// come from one counter of the process (board_layout.cpp), so two boards never share one. Read through a const board to
// leave the stamp alone; a tile reached for change is to be changed before the next vision pass.
class BoardTiles {
public:
    using Map = tsl::ordered_map<Position, Tile, PositionHash>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;
    using size_type = Map::size_type;

    BoardTiles() : stamp_(nextStamp()) {}
    BoardTiles(const BoardTiles& other) : tiles_(other.tiles_), stamp_(nextStamp()) {}
    BoardTiles(BoardTiles&& other) noexcept : tiles_(std::move(other.tiles_)), stamp_(nextStamp()) { other.touch(); }
    BoardTiles& operator=(const BoardTiles& other) {
        tiles_ = other.tiles_;
        touch();
        return *this;
    }
    BoardTiles& operator=(BoardTiles&& other) noexcept {
        tiles_ = std::move(other.tiles_);
        touch();
        other.touch();
        return *this;
    }

    // The current stamp: the same value as long as no access for change happened.
    std::uint64_t stamp() const { return stamp_; }

    // ---- Reading ----
    const_iterator begin() const { return tiles_.begin(); }
    const_iterator end() const { return tiles_.end(); }
    const_iterator cbegin() const { return tiles_.cbegin(); }
    const_iterator cend() const { return tiles_.cend(); }
    const_iterator find(Position cell) const { return tiles_.find(cell); }
    const Tile& at(Position cell) const { return tiles_.at(cell); }
    bool contains(Position cell) const { return tiles_.contains(cell); }
    size_type count(Position cell) const { return tiles_.count(cell); }
    size_type size() const { return tiles_.size(); }
    bool empty() const { return tiles_.empty(); }

    // ---- Changing: each takes a new stamp ----
    iterator begin() { return touched().begin(); }
    iterator end() { return touched().end(); }
    iterator find(Position cell) { return touched().find(cell); }
    Tile& at(Position cell) { return touched().at(cell); }
    Tile& operator[](Position cell) { return touched()[cell]; }
    void reserve(size_type count) { tiles_.reserve(count); }
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(Position cell, Args&&... args) {
        return touched().try_emplace(cell, std::forward<Args>(args)...);
    }
    std::pair<iterator, bool> insert(std::pair<Position, Tile> entry) { return touched().insert(std::move(entry)); }
    std::pair<iterator, bool> insert_or_assign(Position cell, Tile tile) {
        return touched().insert_or_assign(cell, std::move(tile));
    }
    size_type erase(Position cell) { return touched().erase(cell); }
    void clear() { touched().clear(); }

private:
    static std::uint64_t nextStamp();
    void touch() { stamp_ = nextStamp(); }
    Map& touched() {
        touch();
        return tiles_;
    }

    Map tiles_;
    std::uint64_t stamp_;
};

}  // namespace quorvane
