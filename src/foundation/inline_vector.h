#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace quorvane {

// A vector that keeps its first N elements in itself and moves to the heap only past them: for the small
// lists built and dropped per operation, where an allocation would cost more than the work. The elements
// are contiguous either way, so iterators are plain pointers (invalidated by any insertion). T must be
// default-constructible: the unused inline slots hold default values.
template <typename T, std::size_t N>
class InlineVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    InlineVector() = default;
    InlineVector(std::initializer_list<T> values) {
        for (const T& value : values)
            push_back(value);
    }

    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }

    T* data() { return heap_.empty() ? inline_.data() : heap_.data(); }
    const T* data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_type index) { return data()[index]; }
    const T& operator[](size_type index) const { return data()[index]; }
    T& back() { return data()[size_ - 1]; }

    void push_back(T value) { emplace_back(std::move(value)); }

    template <typename... Args>
    T& emplace_back(Args&&... args) {
        if (heap_.empty() && size_ < N) {
            inline_[size_] = T(std::forward<Args>(args)...);
            ++size_;
            return inline_[size_ - 1];
        }
        if (heap_.empty()) {
            heap_.reserve(2 * N);
            for (T& held : inline_)
                heap_.push_back(std::exchange(held, T{}));
        }
        heap_.emplace_back(std::forward<Args>(args)...);
        ++size_;
        return heap_.back();
    }

    void clear() {
        std::fill(inline_.begin(), inline_.end(), T{});
        heap_.clear();
        size_ = 0;
    }

    friend bool operator==(const InlineVector& left, const InlineVector& right) {
        return std::equal(left.begin(), left.end(), right.begin(), right.end());
    }

private:
    std::array<T, N> inline_{};
    std::vector<T> heap_;  // every element once there are more than N, else empty
    size_type size_ = 0;
};

}  // namespace quorvane
