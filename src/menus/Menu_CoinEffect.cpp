/*
 * Sends a handful of coin sprites from one screen point to another. Menu_CoinEffect::Open starts
 * idle coins from _effect_list one per frame, renting copies when the list runs out, and waits for
 * the last one started. A coin's Play runs two _Move legs, burst and gather, and on landing tells
 * Menu_Coin that its waiting count may begin. Flights may overlap: they share the coin list, and
 * _open_count keeps the menu open until the last of them ends.
 */
#include "menus/Menu_CoinEffect.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "framework/SoundMoments.h"
#include "game/play/LoopServices.h"
#include "menus/Menu_Coin.h"
#include "menus/ResourceAccess.h"
#include "menus/Vibration.h"

using Kelvo::Co;
using Kelvo::Routine;

// The weights pin the ends: at t = 0 only h00 is 1, at t = 1 only h01 is 1, and tangent is 0 at
// both. The two vectors therefore bend the path without shifting its ends. With zero vectors, t =
// 0.5 gives the midpoint.
engine::Vec2 Item_CoinEffect::MovePoint(const MoveParam& q, float t) {
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h01 = 3 * t2 - 2 * t3, tangent = t3 - t2;
    const engine::Vec3 p = h00 * q.from + tangent * q.from_vec + h01 * q.to + tangent * q.to_vec;
    return {p.x, p.y};
}

// Moves are computed in screen space, so the point is converted to the parent's space here. If the
// conversion fails the coin keeps its old position.
void Item_CoinEffect::Place(const engine::Vec2& screen) {
    engine::RectTransform* rect = _rect_transform.get();
    engine::RectTransform* parent = _parent_rect_transform.get();
    if (!rect || !parent) return;
    engine::Vec2 local;
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screen, nullptr, local))
        rect->SetLocalPosition(local);
}

Routine Item_CoinEffect::_Move(MoveParam q) {
    engine::Ref<Item_CoinEffect> self(this);
    Place({q.from.x, q.from.y});
    float time = 0.0f;
    // A move_time of 0 skips the loop, which also avoids the division, and leaves the coin at
    // q.from. Otherwise the last step is capped at 1, so a long frame cannot run past the end of
    // the curve.
    while (time < q.move_time) {
        co_yield nullptr;
        if (!self) co_return;
        // When a parent is hidden in mid-flight, the coin switches itself off too. Play reads that
        // as a sign to skip the gather leg, yet still does its landing steps, so the counter is
        // released and the coin becomes reusable.
        if (!sceneObject().activeInHierarchy()) {
            sceneObject().SetActive(false);
            co_return;
        }
        time += world().time().deltaTime();
        Place(MovePoint(q, q.curve.Evaluate(std::min(1.0f, time / q.move_time))));
    }
}

Routine Item_CoinEffect::Play(PlayParam p) {
    engine::Ref<Item_CoinEffect> self(this);
    if (!_rect_transform) _rect_transform = sceneObject().GetComponent<engine::RectTransform>();
    if (!_parent_rect_transform)
        if (engine::SceneObject* parent = sceneObject().parent())
            _parent_rect_transform = parent->GetComponent<engine::RectTransform>();
    // A random angle over the full circle and a random radius give the burst point, so coins
    // started together fan out.
    const float a = world().RandomRange(0.0f, 6.2831855f);
    const float r = world().RandomRange(p.spread_radius_min, p.sprad_radius_max);
    const engine::Vec3 dir = r * engine::Vec3(std::sin(a), std::cos(a), 0.0f);
    const engine::Vec3 spread = p.from + dir;
    sceneObject().SetActive(true);
    _is_playing = true;
    // Named first: g++ 12 destroys a braced temporary argument of a coroutine twice.
    MoveParam burst{p.from, spread, engine::Vec3(0.0f), engine::Vec3(0.0f), p.spread_time, p.spread_curve};
    co_yield _Move(burst);
    if (!self) co_return;
    // Starts exactly where the burst ended, so the two legs join without a jump; the burst
    // direction and the line back from the target shape the bend.
    MoveParam gather{spread, p.to, p.gather_from_vec_strength * dir, p.gather_to_vec_sterngth * (spread - p.to),
                     p.gahter_time, p.gather_curve};
    if (sceneObject().activeSelf()) co_yield _Move(gather);
    if (!self) co_return;
    Vibration::Light();
    if (p.is_sounded) Kelvo::SoundMoments::Play(Kelvo::SoundMoment::ComeBackCoins);
    sceneObject().SetActive(false);
    _is_playing = false;
    // The first landing is enough to release the count; later coins just set the same flag again,
    // so the number climbs while the rest are still arriving.
    if (Menu_Coin* counter = Kelvo::ResourcePack::instance()
                                 ? Kelvo::ResourcePack::instance()->Rent<Menu_Coin>(Menu_Coin::kMenuName)
                                 : nullptr)
        counter->SetImmediatelyCountUp(true);
}

Routine Menu_CoinEffect::Initialize() {
    co_yield MenuBase::Initialize();
    if (_effect_list.empty())
        if (auto* first = sceneObject().GetComponentInChildren<Item_CoinEffect>(true)) _effect_list.emplace_back(first);
    for (auto& coin : _effect_list)
        if (coin) coin->sceneObject().SetActive(false);
}

Routine Menu_CoinEffect::Open(engine::Vec2 from, engine::Vec2 to, int coin_num) {
    engine::Ref<Menu_CoinEffect> self(this);
    if (_effect_list.empty() || !_effect_list.front()) {
        engine::Log::Warning("coin flight: '", menuName(), "' has no coin sprite");
        co_return;
    }
    // An overlapping flight finds the menu already shown and goes straight to launching coins.
    if (_open_count <= 0) {
        co_yield MenuBase::Open();
        co_yield LoopServices::CloseAds();
    }
    ++_open_count;
    Item_CoinEffect::PlayParam param;
    param.from = {from.x, from.y, 0.0f};
    param.to = {to.x, to.y, 0.0f};
    param.spread_radius_min = spread_radius_min;
    param.sprad_radius_max = spread_radius_max;
    param.spread_time = spread_time;
    param.spread_curve = spread_curve;
    param.gather_from_vec_strength = gather_from_vec_strength;
    param.gather_to_vec_sterngth = gather_to_vec_sterngth;
    param.gahter_time = gahter_time;
    param.gather_curve = gather_curve;
    world().events().Emit("coin_flight", {{"coins", std::max(1, coin_num)}});

    engine::Ref<Item_CoinEffect> last;
    int started = 0;
    // Copies go under the same parent as the first coin, so they share its coordinate space and
    // drawing place.
    engine::SceneObject* coin_parent = _effect_list.front()->sceneObject().parent();
    for (int index = 0; index < kPoolSlots; ++index) {
        if (index >= static_cast<int>(_effect_list.size())) {
            Item_CoinEffect* copy = RentMenu<Item_CoinEffect>(Item_CoinEffect::kPoolName);
            // When the pool has no more to give, the flight goes on with the coins already
            // started.
            if (!copy) break;
            copy->sceneObject().SetParent(coin_parent, false);
            _effect_list.emplace_back(copy);
        }
        Item_CoinEffect* coin = _effect_list[index].get();
        // A coin still flying for another flight is passed over, as restarting it would put two
        // routines on one sprite.
        if (!coin || coin->isPlaying()) continue;
        // The first coin home sounds for the whole flight; a chime per coin would pile up.
        param.is_sounded = started == 0;
        Co::Run(coin->Play(param));
        last = coin;
        // Checked after a start, so a coin_num of 0 still sends one coin.
        if (++started >= coin_num) break;
        co_yield nullptr;
        if (!self) co_return;
    }
    while (last && last->isPlaying()) co_yield nullptr;
    if (!self) co_return;
    // The flight that brings the count to zero closes the menu; an earlier one must leave it up
    // for coins still in the air.
    if (--_open_count <= 0) {
        _open_count = 0;
        co_yield MenuBase::Close();
    }
}
