#include "game/pickup/PaintAtlas.h"

#include <algorithm>

PaintAtlas::PaintAtlas(int edge, int smallest)
    : edge_(std::max(1, edge)), smallest_(std::clamp(smallest, 1, std::max(1, edge))) {
    Clear();
}

void PaintAtlas::Clear() {
    free_.assign(1, PaintSquare{0, 0, edge_});
}

std::optional<PaintSquare> PaintAtlas::Take(int size) {
    size = std::clamp(size, smallest_, edge_);
    for (int want = size; want >= smallest_; want /= 2) {
        // The smallest free square that holds it, the first of equals: big squares stay whole.
        auto best = free_.end();
        for (auto it = free_.begin(); it != free_.end(); ++it)
            if (it->size >= want && (best == free_.end() || it->size < best->size)) best = it;
        if (best == free_.end()) continue;
        PaintSquare square = *best;
        free_.erase(best);
        // Quarter it down to the size wanted; the three other quarters of each cut stay free.
        while (square.size / 2 >= want && square.size / 2 >= smallest_) {
            const int half = square.size / 2;
            free_.push_back({square.x + half, square.y, half});
            free_.push_back({square.x, square.y + half, half});
            free_.push_back({square.x + half, square.y + half, half});
            square.size = half;
        }
        return square;
    }
    return std::nullopt;
}
