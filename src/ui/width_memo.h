#pragma once

#include <algorithm>
#include <iterator>

namespace quorvane {

// What a widget works out for a width (a height, the heights of its texts), remembered for the last few
// widths asked: layouts ask a height-for-width widget again and again while they settle, and each answer
// lays its text out anew. The widget forgets the answers whenever what they were worked out from changes.
// Widths are never negative.
template <typename Value, int kRemembered = 4>
class WidthMemo {
public:
    WidthMemo() { forget(); }

    // The value for `width`: the one remembered, or `work(width)`, remembered in place of the oldest.
    template <typename Work>
    Value at(int width, Work&& work) {
        const int* known = std::find(std::begin(widths_), std::end(widths_), width);
        if (known != std::end(widths_))
            return values_[known - std::begin(widths_)];
        Value value = work(width);
        widths_[next_] = width;
        values_[next_] = value;
        next_ = (next_ + 1) % kRemembered;
        return value;
    }
    void forget() {
        std::fill(std::begin(widths_), std::end(widths_), -1);
        next_ = 0;
    }

private:
    int widths_[kRemembered];
    Value values_[kRemembered] = {};
    int next_ = 0;
};

}  // namespace quorvane
