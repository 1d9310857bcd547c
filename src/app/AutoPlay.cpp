#include "app/AutoPlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ThrowAim.h"
#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "framework/ResourcePack.h"
#include "framework/Tweens.h"
#include "game/camera/SlowMotionCamera.h"
#include "game/character/SubCharacter.h"
#include "game/level/LevelController.h"
#include "game/level/StageController.h"
#include "game/pickup/CoinObject.h"
#include "game/pie/BallCurveLine.h"
#include "game/play/Menu_Level.h"
#include "menus/Item_Chest.h"
#include "menus/Menu_Chest.h"
#include "menus/Item_TitleParameterButton.h"
#include "menus/Item_TitleParameterUp.h"

namespace app {
namespace {

using engine::Vec3;

// Drag amounts within this of the chosen one count as a player's first try.
constexpr float kPlayerTolerance = 0.1f;
// Seconds from the aim to the pie leaving the hand (the drag and the throw).
constexpr float kWindUp = 0.5f;
// Frames to wait after a throw before the next one, so the falls and chains play out.
constexpr int kSettleFrames = 100;
// Attempts at one level before the autoplay skips it.
constexpr int kAttemptsPerLevel = 3;
// Frames without any event before the run is given up as stuck.
constexpr int kStuckFrames = 60 * 90;

struct LevelRow {
    int level = 0;
    bool bonus = false;
    bool cleared = false;
    int stages = 0;
    int pies_used = 0;
    int pies_given = 0;
    int stage_failures = 0;
    int stage_pies = 0;       // pies thrown at the stage being played
    int most_stage_pies = 0;  // the most any stage took
    int minimal_pies = 0;     // the pies a player is sure to have at this level (0: none listed)
    double first_try_sum = 0.0;
    int aimed = 0;
    int64_t start_frame = 0;
    int64_t end_frame = 0;
    bool skipped = false;
    int coins_before = 0;   // the balance as the attempt starts
    int coins_after = -1;   // and at the next title or start (-1: not seen yet)
    std::string upgrades;   // bought at the title after it, as stat and new level
    double start_time = 0.0;  // unscaled game time, as the player lives it
    double end_time = 0.0;
    std::chrono::steady_clock::time_point start_wall, end_wall;
};

class AutoPlayer : public engine::Component {
public:
    AutoPlaySettings settings;
    const char* typeName() const override { return "AutoPlayer"; }

    void Start() override {
        _aim_error.seed(static_cast<std::mt19937::result_type>(settings.seed));
        engine::Ref<AutoPlayer> self(this);
        _listener = world().events().AddListener([self](const engine::EventLog::Record& r) {
            if (AutoPlayer* me = self.get()) me->OnEvent(r);
        });
    }
    void OnDestroy() override {
        if (_listener) world().events().RemoveListener(_listener);
    }
    void Update() override;

private:
    void OnEvent(const engine::EventLog::Record& r);
    void Run(const std::string& script);
    bool Shown(const char* path) const;
    bool TapIfShown(const char* path);
    bool TapRewardScreens();
    bool TryThrow();
    bool BuyCheapestUpgrade();
    bool JourneyOver() const;
    void Finish(bool stuck);
    void PrintJourney();
    LevelRow* LastEnded();

    void StepDrag();

    std::unique_ptr<engine::ScriptPlayer> _action;
    // The drag of a throw, as a thumb does it: pressed at _drag_from, pulled to _drag_to, held
    // there a moment, released. The bend is the sideways way from press to release.
    static constexpr int kDragMoveFrames = 12;
    static constexpr int kDragHoldFrames = 4;
    int _drag_frame = -1;
    Vec3 _drag_from{0.0f}, _drag_to{0.0f};
    std::vector<LevelRow> _rows;
    int _listener = 0;
    int _failures_in_a_row = 0;  // failed attempts in a row at _failing_level
    int _failing_level = 0;
    int _settle = 0;
    int64_t _last_event_frame = 0;
    bool _title_ready = false;
    bool _upgrade_tried = false;
    int _upgrade_taps = 0;  // in this title visit
    bool _fresh_checked = false;
    bool _done = false;
    std::mt19937 _aim_error;  // the journey's misjudged drags
    // A target seen a few frames ago, to lead it when it walks.
    engine::Ref<engine::Component> _aim;
    Vec3 _aim_seen{0.0f};
    int64_t _aim_seen_frame = -1;
    int _looks = 0;  // looks at a walker before this throw
    static constexpr int kMaxLooks = 40;
};

// Where a walker on a back-and-forth position tween stands `ahead` seconds from now.
std::optional<Vec3> WalkAhead(const SubCharacter& walker, float ahead) {
    const auto* tween = walker.sceneObject().GetComponent<Kelvo::Tween_Position>();
    if (!tween || !tween->enabled() || tween->_play_type != Kelvo::Tween::ePlayType::PingPong ||
        tween->_duration <= 0.0f || tween->_is_world ||
        (tween->_target_transform && tween->_target_transform.get() != &walker.sceneObject()))
        return std::nullopt;
    const float duration = tween->_duration;
    float t = std::fmod(tween->_current_time + (tween->_is_reverse ? -ahead : ahead), 2.0f * duration);
    if (t < 0.0f) t += 2.0f * duration;
    if (t > duration) t = 2.0f * duration - t;
    const Vec3 local = glm::mix(tween->_from, tween->_to, tween->_curve.Evaluate(t / duration));
    const engine::Transform* parent = walker.transform().parent();
    return parent ? parent->TransformPoint(local) : local;
}

int Field(const engine::EventLog::Record& r, const char* key) {
    const std::string* v = r.Find(key);
    return v ? std::atoi(v->c_str()) : 0;
}

LevelRow* AutoPlayer::LastEnded() {
    return !_rows.empty() && _rows.back().end_frame ? &_rows.back() : nullptr;
}

void AutoPlayer::OnEvent(const engine::EventLog::Record& r) {
    const int64_t frame = world().time().frameCount();
    _last_event_frame = frame;
    const SaveDataHolder* save = SaveDataHolder::instance();
    const int balance = save ? save->system_data.coinNum() : 0;
    // An attempt's coins after it: at the title it leads to, or at the retry that follows it.
    if (r.event == "title_ready" || r.event == "level_start")
        if (LevelRow* last = LastEnded(); last && last->coins_after < 0) last->coins_after = balance;
    if (r.event == "title_ready") {
        _title_ready = true;
    } else if (r.event == "upgrade") {
        if (LevelRow* last = LastEnded()) {
            const std::string* stat = r.Find("stat");
            if (!last->upgrades.empty()) last->upgrades += ' ';
            last->upgrades += (stat ? *stat : std::string("?")) + std::to_string(Field(r, "level"));
        }
    } else if (r.event == "skip" || (r.event == "failed_choice" && r.Find("choice") && *r.Find("choice") == "skip")) {
        if (!_rows.empty()) {
            LevelRow& row = _rows.back();
            row.skipped = true;
            if (!row.end_frame) {
                row.end_frame = frame;
                row.end_time = world().time().unscaledTime();
                row.end_wall = std::chrono::steady_clock::now();
            }
        }
    } else if (r.event == "level_start") {
        const int level = Field(r, "level");
        const std::string* bonus = r.Find("bonus");
        const bool is_bonus = bonus && *bonus == "true";
        if (_rows.empty() || _rows.back().end_frame || _rows.back().level != level || _rows.back().bonus != is_bonus) {
            LevelRow row;
            row.level = level;
            row.bonus = is_bonus;
            row.start_frame = frame;
            row.start_time = world().time().unscaledTime();
            row.start_wall = std::chrono::steady_clock::now();
            row.coins_before = balance;
            if (!is_bonus) Item_TitleParameterUp::_TryGetMinimalPie(level, row.minimal_pies);
            _rows.push_back(row);
        }
        _rows.back().stage_pies = 0;
        if (Menu_Level* menu = world().FindObjectOfType<Menu_Level>()) _rows.back().pies_given += menu->_pie_count;
        if (LevelController* lv = world().FindObjectOfType<LevelController>()) _rows.back().stages = lv->GetStageCount();
    } else if (r.event == "stage_start") {
        if (!_rows.empty() && !_rows.back().end_frame) {
            _rows.back().stage_pies = 0;
            if (Menu_Level* menu = world().FindObjectOfType<Menu_Level>()) _rows.back().pies_given += menu->_pie_count;
        }
    } else if (r.event == "throw") {
        if (!_rows.empty() && !_rows.back().end_frame) {
            LevelRow& row = _rows.back();
            row.pies_used += 1;
            row.most_stage_pies = std::max(row.most_stage_pies, ++row.stage_pies);
        }
    } else if (r.event == "stage_failed") {
        if (!_rows.empty()) _rows.back().stage_failures += 1;
    } else if (r.event == "level_failed_open") {
        // A failed attempt is a row of its own; the retry starts the next one.
        const int level = Field(r, "level");
        _failures_in_a_row = level == _failing_level ? _failures_in_a_row + 1 : 1;
        _failing_level = level;
        if (!_rows.empty() && !_rows.back().end_frame) {
            _rows.back().end_frame = frame;
            _rows.back().end_time = world().time().unscaledTime();
            _rows.back().end_wall = std::chrono::steady_clock::now();
        }
    } else if (r.event == "level_cleared") {
        if (!_rows.empty() && !_rows.back().end_frame) {
            _rows.back().cleared = true;
            _rows.back().end_frame = frame;
            _rows.back().end_time = world().time().unscaledTime();
            _rows.back().end_wall = std::chrono::steady_clock::now();
        }
    }
}

void AutoPlayer::Run(const std::string& script) {
    std::string error;
    auto commands = engine::ParseScript(script, error);
    if (!commands) {
        engine::Log::Error("autoplay: ", error);
        return;
    }
    _action = std::make_unique<engine::ScriptPlayer>(world(), std::move(*commands));
    _action->SetLocator([](engine::SceneObject& target) { return engine::LocateOnScreen(target); });
}

bool AutoPlayer::Shown(const char* path) const {
    engine::SceneObject* object = engine::FindTapTarget(world(), path);
    if (!object) return false;
    auto* button = object->GetComponent<engine::Button>();
    return !button || button->interactable;
}

bool AutoPlayer::TapIfShown(const char* path) {
    if (!Shown(path)) return false;
    Run(std::string("tap ") + path + "\nwait 20\n");
    return true;
}

// The reward chain as a player who takes what is free and declines every advertisement:
// the chest's cards while keys last, the first gift, and "later" on every paid offer.
bool AutoPlayer::TapRewardScreens() {
    static const std::string card = "Canvas_Chest/BackGround/Background/Middle/Background/Prizes/Item_Chest_";
    // Cards while the room's turn takes them: keys beyond a turn's three stay for later turns,
    // and a card tapped after the turn is over opens nothing.
    engine::SceneObject* room = engine::FindTapTarget(world(), "Canvas_Chest");
    const Menu_Chest* chest_room = room ? room->GetComponent<Menu_Chest>() : nullptr;
    if (chest_room && chest_room->_scratch_count < chest_room->_turn_limit)
        for (int i = 0; i < 9; ++i) {
            engine::SceneObject* object = engine::FindTapTarget(world(), (card + std::to_string(i)).c_str());
            auto* chest = object ? object->GetComponent<Item_Chest>() : nullptr;
            if (chest && !chest->isOpened() && TapIfShown((card + std::to_string(i) + "/PrizeInfo/Button").c_str()))
                return true;
        }
    static const char* const kFreeOrDecline[] = {
        "Canvas_Chest/BackGround/Background/Bottom/ButtonRoot/Next/Button",
        "Canvas_Chest/BackGround/Background/Bottom/ButtonRoot/NoThanks/Button",
        "Canvas_GiftBox/BackGround/GetFirst",
        "Canvas_GiftBox/BackGround/Next",
        "Canvas_ParameterUp/BackGround/Later",
        "Canvas_NewSkin/BackGround/Later",
        "Canvas_ComeBack/BackGround/Next",
    };
    for (const char* path : kFreeOrDecline)
        if (TapIfShown(path)) return true;
    return false;
}

void AutoPlayer::StepDrag() {
    using Type = engine::InputEvent::Type;
    engine::Input& input = world().input();
    auto at = [](const Vec3& v) { return engine::Vec2(v.x, v.y); };
    if (_drag_frame == 0) {
        input.Queue({Type::PointerMove, at(_drag_from), engine::Key::None});
        input.Queue({Type::PointerDown, at(_drag_from), engine::Key::None});
    } else if (_drag_frame <= kDragMoveFrames + kDragHoldFrames) {
        const float t = std::fmin(1.0f, static_cast<float>(_drag_frame) / kDragMoveFrames);
        input.Queue({Type::PointerMove, at(_drag_from + (_drag_to - _drag_from) * t), engine::Key::None});
    } else {
        input.Queue({Type::PointerUp, at(_drag_to), engine::Key::None});
        _drag_frame = -1;
        return;
    }
    ++_drag_frame;
}

void AutoPlayer::Update() {
    if (_done) return;
    if (_drag_frame >= 0) {
        StepDrag();
        return;
    }
    if (_action && !_action->finished()) {
        _action->Tick();
        return;
    }
    _action.reset();
    const int64_t frame = world().time().frameCount();
    if (frame - _last_event_frame > kStuckFrames) return Finish(true);
    if (_settle > 0) {
        --_settle;
        return;
    }
    // The screens, most urgent first; advertisements are always declined.
    if (TapIfShown("Canvas_Policy/Root/Panel/Button_Agree")) return;
    if (TapIfShown("Canvas_AppReview/Root/Panel/Button_Close")) return;
    if (TapIfShown("Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button")) return;
    if (TapRewardScreens()) return;
    // A level failed three times running is skipped, so one level cannot hold up the run;
    // the table shows it as not cleared.
    const SaveDataHolder* save = SaveDataHolder::instance();
    const bool give_up = save && save->system_data.level == _failing_level && _failures_in_a_row >= kAttemptsPerLevel;
    if (give_up &&
        (TapIfShown("Canvas_LevelFailed/Root/Choices/Skip") || TapIfShown("Canvas_Level/Root/Skip")))
        return;
    if (TapIfShown("Canvas_LevelFailed/Root/Choices/RetryRoot/Retry")) return;
    if (TapIfShown("Canvas_LevelFailed/Root/Choices/ContinueRetryRoot/Retry")) return;
    if (_title_ready && Shown("Canvas_Title/Root/StartButton")) {
        if (settings.journey) {
            if (!_fresh_checked) {
                _fresh_checked = true;
                const SystemSaveData& r = save->system_data;
                if (r.level != 1 || r.allCleardLevel != 0 || r.pie_count_level != 1 || r.throw_power_level != 1 ||
                    r.coin_recoveryrate_level != 1 || r.coinNum() != 0) {
                    engine::Log::Error("autoplay: the journey starts from a fresh save, and the save in use is on level ",
                                       r.level, " with ", r.coinNum(), " coins; give it an empty --save-dir");
                    return Finish(true);
                }
            }
            if (BuyCheapestUpgrade()) return;
            if (JourneyOver()) return Finish(false);
        } else {
            int finished = 0;
            for (const LevelRow& row : _rows) finished += row.end_frame ? 1 : 0;
            if (finished >= settings.levels) return Finish(false);
            // With coins to spare, one more pie per stage first (never the advertised offer); the
            // title refuses the tap itself when the coins do not reach.
            if (!_upgrade_tried) {
                _upgrade_tried = true;
                engine::SceneObject* amount = engine::FindTapTarget(world(), "Canvas_Title/Root/Upgrades/Amount");
                auto* item = amount ? amount->GetComponent<Item_TitleParameterButton>() : nullptr;
                if (item && !item->_isAdvertising && TapIfShown("Canvas_Title/Root/Upgrades/Amount")) return;
            }
        }
        _title_ready = false;
        _upgrade_tried = false;
        _upgrade_taps = 0;
        TapIfShown("Canvas_Title/Root/StartButton");
        return;
    }
    if (TryThrow()) return;
}

// The cheapest of the upgrades the coins reach, never one offered for an advertisement; true
// when one was tapped. A title visit taps a handful at most, so a refused tap cannot loop.
bool AutoPlayer::BuyCheapestUpgrade() {
    static const char* const kStats[] = {"Canvas_Title/Root/Upgrades/Amount", "Canvas_Title/Root/Upgrades/Power",
                                         "Canvas_Title/Root/Upgrades/RecoveryRate"};
    const SaveDataHolder* save = SaveDataHolder::instance();
    if (!save || _upgrade_taps >= 8) return false;
    const char* cheapest = nullptr;
    int cheapest_cost = 0;
    for (const char* path : kStats) {
        engine::SceneObject* object = engine::FindTapTarget(world(), path);
        const auto* item = object ? object->GetComponent<Item_TitleParameterButton>() : nullptr;
        if (!item || item->_isAdvertising || item->_is_max_level || item->isLocked() || !item->interactable() ||
            item->_cost <= 0 || item->_cost > save->system_data.coinNum())
            continue;
        if (!cheapest || item->_cost < cheapest_cost) {
            cheapest = path;
            cheapest_cost = item->_cost;
        }
    }
    if (!cheapest || !TapIfShown(cheapest)) return false;
    ++_upgrade_taps;
    return true;
}

// The journey is over once the level after the last one asked for is reached (or the last
// level of all has been cleared, which sends play back to an earlier level).
bool AutoPlayer::JourneyOver() const {
    const SaveDataHolder* save = SaveDataHolder::instance();
    return !save || save->system_data.level > settings.levels || save->system_data.allCleardLevel > 0;
}

bool AutoPlayer::TryThrow() {
    Menu_Level* menu = world().FindObjectOfType<Menu_Level>();
    if (!menu || !menu->dragEnabled() || menu->_pie_count < 1 || menu->_is_cleared ||
        !menu->_current_ball_controller)
        return false;
    if (SlowMotionCamera* rig = world().FindObjectOfType<SlowMotionCamera>(); rig && rig->IsInSlow()) return false;
    LevelController* lv = world().FindObjectOfType<LevelController>();
    SaveDataHolder* save = SaveDataHolder::instance();
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    if (!lv || !save || !pack) return false;
    StageController* stage = lv->GetStage(save->system_data.stage);
    Vec3 root;
    engine::Quat rotation;
    if (!stage || !stage->TryGetRootTransformData(root, rotation)) return false;
    const Vec3 lift(0.0f, 1.0f, 0.0f);

    // What to aim at: the first standing target that a path reaches clear of everyone else
    // (the first standing one if none), or on a bonus stage the coins.
    std::vector<SubCharacter*> standing;
    for (const auto& c : stage->characters())
        if (SubCharacter* sub = c.get(); sub && !sub->IsDied()) standing.push_back(sub);
    SubCharacter* aim = nullptr;
    for (SubCharacter* sub : standing)
        if (sub->isTarget() && !aim) aim = sub;
    if (auto* probe = aim ? pack->Rent<BallCurveLine>("BallCurve") : nullptr) {
        probe->Setup(root + lift, rotation);
        for (SubCharacter* sub : standing)
            if (sub->isTarget() &&
                !ClearDrags(*probe, sub->transform().position() + lift, StageObstacles(*stage, sub)).empty()) {
                aim = sub;
                break;
            }
        pack->Return(probe);
    }
    const std::vector<Obstacle> others = StageObstacles(*stage, aim);
    std::vector<Vec3> coins;
    if (!aim) {
        std::vector<CoinObject*> found;
        stage->sceneObject().GetComponentsInChildren<CoinObject>(found);
        for (CoinObject* coin : found)
            if (coin->enabled()) coins.push_back(coin->transform().position());
        if (coins.empty()) return false;
    }
    const int64_t frame = world().time().frameCount();
    if (aim && (_aim.get() != aim || frame - _aim_seen_frame > 30)) {
        // Look at the target for a moment first: one that moves without a walk of its own is
        // led by how far it moved meanwhile.
        _aim = engine::Ref<engine::Component>(aim);
        _aim_seen = aim->transform().position();
        _aim_seen_frame = frame;
        _looks = 0;
        _settle = 6;
        return true;
    }

    auto* curve = pack->Rent<BallCurveLine>("BallCurve");
    if (!curve) return false;
    curve->Setup(root + lift, rotation);
    float x = 0.0f;
    double first_try = 1.0;
    if (aim) {
        const Vec3 now = aim->transform().position();
        const float dt = static_cast<float>(frame - _aim_seen_frame) * world().time().deltaTime();
        const float flight = std::fabs(now.z - root.z) / curve->_length * GameConstant::SettingsOrDefault().PieThrowTime;
        // A walker is led to where its walk takes it by the time the pie gets there; one that
        // walks on its own is led by how far it moved since the last look.
        const std::optional<Vec3> walk = WalkAhead(*aim, flight + kWindUp);
        const Vec3 velocity = dt > 0.0f ? (now - _aim_seen) / dt : Vec3(0.0f);
        const Vec3 point = walk ? *walk : now + velocity * (flight + kWindUp);
        const bool walking = walk || glm::length(velocity) > 0.05f;
        // Well clear of the bystanders where the stage leaves room, otherwise as near as is safe.
        std::optional<float> clear = AimAt(*curve, point + lift, StageObstacles(*stage, aim, true), 0.0f);
        if (!clear) clear = AimAt(*curve, point + lift, others, 0.0f);
        if (walking && !clear && _looks < kMaxLooks) {
            // Nothing clear reaches where it will be: watch it walk on a little.
            _aim_seen = now;
            _aim_seen_frame = frame;
            ++_looks;
            _settle = 6;
            pack->Return(curve);
            return true;
        }
        // No path clear of everyone: the one nearest the target, come what may.
        x = clear.value_or(AimAt(*curve, point + lift, {}, 0.0f).value_or(0.0f));
        const std::vector<float> good = ClearDrags(*curve, point + lift, others);
        int near = 0;
        for (float g : good) near += std::fabs(g - x) <= kPlayerTolerance + 1e-4f ? 1 : 0;
        first_try = near / (2.0 * kPlayerTolerance * 100.0 + 1.0);
    } else {
        // The drag whose path sweeps up the most coins, the straightest of equals.
        int best = -1;
        for (int i = -100; i <= 100; ++i) {
            const float t = static_cast<float>(i) * 0.01f;
            curve->Evaluate(t);
            int count = 0;
            for (const Vec3& c : coins) {
                for (int k = 1; k <= 100; ++k) {
                    Vec3 p, d;
                    curve->GetPosition(static_cast<float>(k) / 100.0f, p, d);
                    if (std::hypot(c.x - p.x, c.z - p.z) < 0.5f) {
                        ++count;
                        break;
                    }
                }
            }
            if (count > best || (count == best && std::fabs(t) < std::fabs(x))) {
                best = count;
                x = t;
            }
        }
    }
    pack->Return(curve);
    _aim = {};
    if (!_rows.empty() && aim) {
        _rows.back().first_try_sum += first_try;
        _rows.back().aimed += 1;
    }
    const float aimed_x = x;
    if (settings.journey)
        x += std::uniform_real_distribution<float>(-kPlayerTolerance, kPlayerTolerance)(_aim_error);
    const float width = static_cast<float>(std::max(1, settings.windowWidth));
    const float height = static_cast<float>(std::max(1, settings.windowHeight));
    const float slope = GameConstant::SettingsOrDefault().PieThrowCurveSlope;
    // The screen bends the pie by the sideways way from press to release, so that is all the
    // drag needs to carry.
    const float dx = x / slope * width;
    // From low on the screen, clear of the counters and buttons, upwards and across the middle,
    // so even the widest bend stays on the screen.
    _drag_from = Vec3(width * 0.5f - dx * 0.5f, height * 0.78f, 0.0f);
    _drag_to = Vec3(width * 0.5f + dx * 0.5f, height * 0.55f, 0.0f);
    _drag_frame = 0;
    world().events().Emit("autoplay_throw", {{"stage", save->system_data.stage}, {"x", x}, {"aim", aimed_x}});
    _settle = kSettleFrames;
    return true;
}

// One line per level (a bonus level is a level of its own): its attempts, one after the other
// in the rows, summed up.
void AutoPlayer::PrintJourney() {
    std::printf("%-6s %-6s %-6s %-6s %-6s %-6s %-8s %-13s %s\n", "level", "kind", "first", "chance", "tries", "skips",
                "pies", "coins", "upgrades");
    int levels = 0, first_clears = 0, skips = 0;
    for (size_t i = 0; i < _rows.size();) {
        size_t end = i + 1;
        while (end < _rows.size() && _rows[end].level == _rows[i].level && _rows[end].bonus == _rows[i].bonus) ++end;
        const LevelRow& first = _rows[i];
        const LevelRow& last = _rows[end - 1];
        int used = 0, given = 0, skipped = 0;
        for (size_t k = i; k < end; ++k) {
            used += _rows[k].pies_used;
            given += _rows[k].pies_given;
            skipped += _rows[k].skipped ? 1 : 0;
        }
        const int tries = static_cast<int>(end - i);
        const int after = last.coins_after >= 0 ? last.coins_after : last.coins_before;
        // How sure a throw of the first attempt was, for a player within 0.1 of the drag chosen.
        const double first_chance = first.aimed ? first.first_try_sum / first.aimed : -1.0;
        char chance[16] = "    -";
        if (first_chance >= 0.0) std::snprintf(chance, sizeof chance, "%5.0f%%", 100.0 * first_chance);
        char coins[32];
        std::snprintf(coins, sizeof coins, "%d-%d", first.coins_before, after);
        char pies[16];
        std::snprintf(pies, sizeof pies, "%d/%d", used, given);
        std::printf("%-6d %-6s %-6s %-6s %-6d %-6d %-8s %-13s %s\n", first.level, first.bonus ? "bonus" : "level",
                    first.cleared ? "yes" : "no", chance, tries, skipped, pies, coins,
                    last.upgrades.empty() ? "-" : last.upgrades.c_str());
        world().events().Emit("journey_level", {{"level", first.level},
                                                {"bonus", first.bonus},
                                                {"first", first.cleared},
                                                {"chance", first_chance},
                                                {"tries", tries},
                                                {"skips", skipped},
                                                {"pies_used", used},
                                                {"pies_given", given},
                                                {"coins_before", first.coins_before},
                                                {"coins_after", after},
                                                {"upgrades", last.upgrades}});
        if (!first.bonus) {
            ++levels;
            first_clears += first.cleared ? 1 : 0;
            skips += skipped;
        }
        i = end;
    }
    std::printf("levels %d, cleared at the first try %d, skipped %d\n", levels, first_clears, skips);
    std::fflush(stdout);
}

void AutoPlayer::Finish(bool stuck) {
    _done = true;
    if (settings.journey) {
        PrintJourney();
        int cleared = 0;
        for (const LevelRow& r : _rows) cleared += r.cleared ? 1 : 0;
        world().events().Emit("autoplay_done", {{"levels", static_cast<int>(_rows.size())},
                                                {"cleared", cleared},
                                                {"journey", true},
                                                {"stuck", stuck}});
        if (stuck) engine::Log::Error("autoplay: the journey ended early");
        world().input().RequestQuit();
        return;
    }
    // "stage": the most pies one stage took, of the pies a player is sure to have at that level.
    std::printf("%-6s %-6s %-6s %-7s %-7s %-6s %-6s %-8s %s\n", "level", "kind", "clear", "stages", "pies", "stage",
                "first", "time", "speed");
    int over_minimal = 0;
    for (LevelRow& r : _rows) {
        if (!r.end_frame) {
            r.end_time = world().time().unscaledTime();
            r.end_wall = std::chrono::steady_clock::now();
        }
        const double seconds = r.end_time - r.start_time;
        const double wall = std::chrono::duration<double>(r.end_wall - r.start_wall).count();
        char first[16] = "    -";
        if (r.aimed) std::snprintf(first, sizeof first, "%5.0f%%", 100.0 * r.first_try_sum / r.aimed);
        char stage[16] = "  -";
        if (r.minimal_pies > 0) std::snprintf(stage, sizeof stage, "%2d/%-2d", r.most_stage_pies, r.minimal_pies);
        if (r.cleared && r.minimal_pies > 0 && r.most_stage_pies > r.minimal_pies) ++over_minimal;
        std::printf("%-6d %-6s %-6s %-7d %3d/%-3d %-6s %-6s %7.1fs %6.0fx\n", r.level, r.bonus ? "bonus" : "level",
                    r.cleared ? "yes" : "no", r.stages, r.pies_used, r.pies_given, stage, first, seconds,
                    wall > 0 ? seconds / wall : 0.0);
    }
    std::fflush(stdout);
    int cleared = 0;
    for (const LevelRow& r : _rows) cleared += r.cleared ? 1 : 0;
    world().events().Emit("autoplay_done",
                          {{"levels", static_cast<int>(_rows.size())},
                           {"cleared", cleared},
                           {"over_minimal", over_minimal},
                           {"stuck", stuck}});
    if (stuck) engine::Log::Error("autoplay: nothing happened for ", kStuckFrames, " frames; giving up");
    world().input().RequestQuit();
}

}  // namespace

void StartAutoPlay(engine::World& world, const AutoPlaySettings& settings) {
    auto* player = world.CreateObject("AutoPlay")->AddComponent<AutoPlayer>();
    player->settings = settings;
    player->settings.levels = std::max(1, settings.levels);
}

}  // namespace app
