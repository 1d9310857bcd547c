#pragma once
// Hands out the squares of one character's paint texture: each painted part
// gets a square of its own, big parts a big one, so one texture of a fixed
// size holds all the cream a character can carry. Squares are halved as
// needed (a quarter of a free square at a time); when none is left of the
// size asked for, a smaller one is given, and below the smallest none.
#include <optional>
#include <vector>

struct PaintSquare {
    int x = 0, y = 0, size = 0;  // pixels of the texture, bottom-left origin

    friend bool operator==(const PaintSquare&, const PaintSquare&) = default;
};

class PaintAtlas {
public:
    // An atlas `edge` pixels wide whose squares are never smaller than `smallest`.
    PaintAtlas(int edge, int smallest);

    // A free square of `size` pixels (a power-of-two fraction of the edge), or
    // the largest smaller one left; none when even the smallest is taken.
    std::optional<PaintSquare> Take(int size);
    // Everything is free again.
    void Clear();

    int edge() const { return edge_; }
    int smallest() const { return smallest_; }

private:
    int edge_;
    int smallest_;
    std::vector<PaintSquare> free_;
};
