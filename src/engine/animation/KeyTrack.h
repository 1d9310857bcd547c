#pragma once
// A curve through authored keys. Between keys the value follows a cubic that
// never overshoots the keys (a key that is higher or lower than both
// neighbours is a hold: the motion eases into it and out of it), so authored
// poses read as poses and joints never swing past what the animator wrote.
#include <algorithm>
#include <cmath>
#include <glm/ext/vector_float1.hpp>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Interpolation { Smooth, Linear, Step };

template <typename V>
class KeyTrack {
public:
    bool empty() const { return times_.empty(); }
    size_t size() const { return times_.size(); }
    float startTime() const { return times_.empty() ? 0.0f : times_.front(); }
    float endTime() const { return times_.empty() ? 0.0f : times_.back(); }
    const std::vector<float>& times() const { return times_; }
    const std::vector<V>& values() const { return values_; }

    // A key at an existing time replaces it.
    void Add(float time, const V& value) {
        auto it = std::lower_bound(times_.begin(), times_.end(), time);
        const size_t at = static_cast<size_t>(it - times_.begin());
        if (it != times_.end() && std::abs(*it - time) < 1e-6f) {
            values_[at] = value;
            return;
        }
        times_.insert(it, time);
        values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), value);
    }

    // Computes the slopes. A looping track of `length` seconds closes on its
    // first key, so the end of one cycle flows into the next.
    void Finish(Interpolation interpolation, bool loop, float length) {
        interpolation_ = interpolation;
        loop_ = loop && length > 0.0f;
        length_ = length;
        if (loop_ && !times_.empty()) {
            if (times_.front() > 1e-6f) {
                // Before the first key the loop comes from the last one.
                times_.insert(times_.begin(), 0.0f);
                values_.insert(values_.begin(), values_.back());
            }
            if (times_.back() < length - 1e-6f) {
                times_.push_back(length);
                values_.push_back(values_.front());
            } else {
                values_.back() = values_.front();
            }
        }
        const size_t n = times_.size();
        slopes_.assign(n, V(0.0f));
        if (n < 2 || interpolation_ != Interpolation::Smooth) return;
        for (size_t i = 0; i < n; ++i) {
            const bool first = i == 0;
            const bool last = i + 1 == n;
            if ((first || last) && !loop_) continue;  // ease in at the start and out at the end
            // Neighbours; the ends of a loop see each other across the seam.
            const size_t prev = first ? n - 2 : i - 1;
            const size_t next = last ? 1 : i + 1;
            const float tPrev = first ? times_[prev] - length_ : times_[prev];
            const float tNext = last ? times_[next] + length_ : times_[next];
            const float tHere = times_[i];
            if (tHere - tPrev <= 1e-6f || tNext - tHere <= 1e-6f) continue;
            const V d0 = (values_[i] - values_[prev]) / (tHere - tPrev);
            const V d1 = (values_[next] - values_[i]) / (tNext - tHere);
            V m(0.0f);
            for (int c = 0; c < V::length(); ++c) {
                if (d0[c] * d1[c] <= 0.0f) continue;  // a turning point: hold there
                const float average = 0.5f * (d0[c] + d1[c]);
                const float bound = 3.0f * std::min(std::abs(d0[c]), std::abs(d1[c]));
                m[c] = std::copysign(std::min(std::abs(average), bound), average);
            }
            slopes_[i] = m;
        }
    }

    // Holds the first and last keys outside the keyed range.
    V Sample(float time) const {
        const size_t n = times_.size();
        if (n == 0) return V(0.0f);
        if (n == 1 || time <= times_.front()) return values_.front();
        if (time >= times_.back()) return values_.back();
        const size_t hi =
            static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin());
        const size_t lo = hi - 1;
        const float span = times_[hi] - times_[lo];
        if (interpolation_ == Interpolation::Step || span <= 1e-6f) return values_[lo];
        const float s = (time - times_[lo]) / span;
        if (interpolation_ == Interpolation::Linear) return values_[lo] + (values_[hi] - values_[lo]) * s;
        const float s2 = s * s;
        const float s3 = s2 * s;
        const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
        const float h10 = s3 - 2.0f * s2 + s;
        const float h01 = -2.0f * s3 + 3.0f * s2;
        const float h11 = s3 - s2;
        return values_[lo] * h00 + slopes_[lo] * (h10 * span) + values_[hi] * h01 +
               slopes_[hi] * (h11 * span);
    }

private:
    std::vector<float> times_;
    std::vector<V> values_;
    std::vector<V> slopes_;
    Interpolation interpolation_ = Interpolation::Smooth;
    bool loop_ = false;
    float length_ = 0.0f;
};

using FloatTrack = KeyTrack<glm::vec1>;
using Vec3Track = KeyTrack<Vec3>;
using Vec4Track = KeyTrack<Vec4>;

}  // namespace engine
