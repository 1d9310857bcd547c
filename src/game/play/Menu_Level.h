#pragma once
// The play screen and conductor of one level: the pie supply, aiming and
// throwing, the stage decision after every landing, the stage moves, the extra
// pie and the skip behind an advertisement, the hints and the flavor lines.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/MenuBase.h"
#include "game/camera/SlowMotionBgm.h"
#include "game/play/LevelPlayLinks.h"

class Item_LevelStageIcon;

class Menu_Level : public Kelvo::MenuBase, public SlowMotionBgm {
public:
    static constexpr const char* kMenuName = "Canvas_Level";
    static constexpr int kPieCountMessage = 24;
    static constexpr int kFirstFlavor = 120;
    static constexpr int kLastFlavor = 140;

    engine::Ref<engine::BlockingGraphic> _drag_raycaster;
    std::vector<engine::Ref<engine::SceneObject>> _normal_level_off_objects;
    std::vector<engine::Ref<engine::SceneObject>> _bonus_level_off_objects;
    engine::Ref<engine::Text> _from_level;
    engine::Ref<engine::Text> _to_level;
    std::vector<engine::Ref<Item_LevelStageIcon>> _stage_icons;
    engine::Ref<engine::Text> _pie_count_text;
    engine::Ref<engine::RectTransform> _pie_count_recttransform;
    engine::Ref<engine::Text> _flavor_text;
    engine::Ref<engine::Button> _add_pie_button;
    engine::Ref<engine::Button> _skip_button;
    int _pie_count = 3;
    engine::Ref<engine::RectTransform> _pie_count_parent;
    bool _is_cleared = false;
    int _current_throwing_count = 0;
    Kelvo::Routine _delay_appear_arrow;
    int _last_flavor_id = 0;
    // The pie in the thrower's hand (0: none).
    LevelPlayLinks::Handle _current_ball_controller = 0;
    int _old_supporter_ball_id = 0;
    static inline int _skin_select_change_count = 0;

    const char* typeName() const override { return "Menu_Level"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open() override;
    Kelvo::Routine LevelStart();
    Kelvo::Routine Close() override;
    void Show(bool is_show);
    Kelvo::Routine SetSkinSelect(int character_skin_id, int pie_skin_id, bool play_effect);
    Kelvo::Routine TearDownSkinSelect();
    // The current stage and everything on it: out of the way while the skin list shows the pair.
    void ShowStage(bool is_visible);
    void PlaySlowMotion_BGM_Dramroll() override;
    void PlaySlowMotionBGM_Vetoven() override;
    Kelvo::Routine EndSloMotionBGM(bool is_failed) override;
    void PlayBGM(int floor);

    // A drag on the drag area, measured from where the finger went down (screen pixels);
    // without a point, from where the pointer is now.
    void OnDragBegin(const engine::Vec2& press_position);
    void OnDragBegin();
    void OnClickAddPie();
    void OnClickSkip();

    // The camera moves of the title, through the rig.
    void CameraToTitle();
    void CameraToIngame();

    // The links to the level, characters, pies and camera (replaced by tests).
    void SetLinks(std::unique_ptr<LevelPlayLinks> links) { _links = std::move(links); }
    LevelPlayLinks* links() const { return _links.get(); }
    bool dragEnabled() const { return _drag_raycaster && _drag_raycaster->raycastTarget; }

    // Pies per stage for a pie-count stat level: the last matching row's count, else 3.
    static int PieCountFor(int pie_count_level);
    // The flavor line after a cleared stage: the pick, or seven lines on when it repeats the last.
    static int NextFlavorId(int picked, int last_flavor_id);

    void Awake() override;
    void LateUpdate() override;

private:
    // Where the pie counter sits from the supporter's feet, in canvas units: above the head, not on it.
    static constexpr engine::Vec2 kPieCounterOffset{0.0f, 440.0f};
    // How long the last pie's failure waits for a chain still knocking targets over: a fallen
    // body knocks others for half a second, and a stage stands at most eight targets, so a
    // chain through all of them is over within four seconds (scaled game time, as the chain's).
    static constexpr float kChainWaitLimit = 4.0f;
    void PlacePieCounter();
    // Clears a stage whose last target fell to a chain after every landing had been judged.
    void _WatchStage();
    Kelvo::Routine _ChangeCurve(engine::Vec2 press_position);
    Kelvo::Routine _ThrowRoutine(LevelPlayLinks::Handle ball, float x, LevelPlayLinks::Handle ball_curve,
                                 bool is_slow_enable, bool is_last, int generation);
    Kelvo::Routine _ClearStage(bool is_failed);
    Kelvo::Routine _SkipLevel();
    Kelvo::Routine _AddPie();
    Kelvo::Routine _ResetPieCount(bool is_level_start);
    Kelvo::Routine _DelayAppearArrow();
    Kelvo::Routine _PlayDragToThrow();
    Kelvo::Routine _PassThePie();
    Kelvo::Routine _SkipCountDown();
    void _UpdateLevelGauge();
    void _UpdatePieCountText(bool is_play_animation);
    void _SetBallToSupporter(int pie_skin_id, bool play_effect);
    void SetDrag(bool is_on);
    void WithdrawAddPie();
    void EndFinale();

    std::unique_ptr<LevelPlayLinks> _links;
    // Raised whenever a stage begins, so a pie of an earlier stage never judges the new one.
    int _stage_generation = 0;
    // Whether the watched stage (of `_watched_generation`) has been seen with a target standing.
    int _watched_generation = -1;
    bool _stage_standing = false;
    bool _is_ads_running = false;
    // From the slow motion's first cue to the end of its music: no pie is thrown.
    bool _is_finale = false;
};
