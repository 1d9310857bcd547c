#pragma once
// Coins flying from a prize to the coin counter: each coin bursts out to a
// random point around the start, then sweeps to the counter along a curve.
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/EasingCurve.h"
#include "framework/MenuBase.h"

class Item_CoinEffect : public engine::Component {
public:
    static constexpr const char* kPoolName = "Item_CoinEffect";

    struct PlayParam {
        engine::Vec3 from{0.0f}, to{0.0f};
        float spread_radius_min = 0, sprad_radius_max = 0, spread_time = 0;
        Kelvo::EasingCurve spread_curve;
        float gather_from_vec_strength = 0, gather_to_vec_sterngth = 0, gahter_time = 0;
        Kelvo::EasingCurve gather_curve;
        bool is_sounded = false;  // this coin's arrival plays the flight's sound
    };
    struct MoveParam {
        engine::Vec3 from{0.0f}, to{0.0f}, from_vec{0.0f}, to_vec{0.0f};
        float move_time = 0;
        Kelvo::EasingCurve curve;
    };

    engine::Ref<engine::RectTransform> _rect_transform;
    engine::Ref<engine::RectTransform> _parent_rect_transform;

    const char* typeName() const override { return "Item_CoinEffect"; }

    bool isPlaying() const { return _is_playing; }
    Kelvo::Routine Play(PlayParam parameter);
    // The screen point of a move at curve value t (x and y only).
    static engine::Vec2 MovePoint(const MoveParam& q, float t);

private:
    Kelvo::Routine _Move(MoveParam param);
    void Place(const engine::Vec2& screen);
    bool _is_playing = false;
};

class Menu_CoinEffect : public Kelvo::MenuBase {
public:
    static constexpr const char* kMenuName = "Canvas_CoinEffect";
    static constexpr int kPoolSlots = 100;

    float spread_radius_min = 80.0f;
    float spread_radius_max = 220.0f;
    float spread_time = 0.3f;
    Kelvo::EasingCurve spread_curve = Kelvo::EasingCurve::EaseOut();
    float gather_from_vec_strength = 2.0f;
    float gather_to_vec_sterngth = 0.5f;
    float gahter_time = 0.5f;
    Kelvo::EasingCurve gather_curve;
    // The first element is the authored coin sprite; copies join as needed.
    std::vector<engine::Ref<Item_CoinEffect>> _effect_list;
    int _open_count = 0;

    const char* typeName() const override { return "Menu_CoinEffect"; }

    Kelvo::Routine Initialize() override;
    // Flies coin_num coins (at least one) from one screen point to another.
    Kelvo::Routine Open(engine::Vec2 from, engine::Vec2 to, int coin_num);
};
