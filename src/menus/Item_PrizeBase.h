#pragma once
// A prize shown on a card or a gift box: a coin amount, or a skin with its
// model rented from the pool, and the record the prize is drawn into.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/Routine.h"

class Menu_SceneBase;

class Item_PrizeBase : public engine::Component {
public:
    enum class eRewardType : int32_t { None = -1, Coin = 0, Skin = 1, Max = 2 };
    struct PrizeData {
        int32_t count = 0;  // the coins of a coin prize, the skin's master id of a skin prize
        eRewardType type = eRewardType::None;
        int32_t lottery_wait = 0;  // kept with the prize; the draws do not read it
        void Setup() { *this = PrizeData{}; }
    };

    engine::Ref<engine::SceneObject> _coin_root;
    engine::Ref<engine::Text> _coin_count;
    engine::Ref<engine::Graphic> _coin_image;
    engine::Ref<engine::SceneObject> _skin_root;
    engine::Ref<engine::SceneObject> _skin_model;
    // Drawn until the model shows: a pie and a body glyph under the skin root.
    engine::Ref<engine::SceneObject> _skin_pie_icon;
    engine::Ref<engine::SceneObject> _skin_body_icon;
    // The model stands on a little stage of its own away from the level, and a camera there
    // draws it into the picture "View" under the skin root: a canvas draws over the world,
    // so a model inside the card itself would be hidden behind it.
    engine::Ref<engine::RawImage> _model_view;
    engine::Ref<engine::SceneObject> _model_stage;
    engine::Ref<engine::Camera> _model_camera;
    static constexpr int kModelViewLayer = 30;
    engine::Ref<Menu_SceneBase> _menu_chest;

    const char* typeName() const override { return "Item_PrizeBase"; }

    virtual void Initialize(Menu_SceneBase* menu);
    virtual void Setup();
    // Gives the shown model back to its pool (a single-instance pool must keep it for later).
    void DeleteModel();
    void SetPrizeData(const PrizeData& data);
    void SetSkinIconData(int32_t skin_id);
    // The screen point of the coin root, for the coin flight.
    engine::Vec2 GetCoinScreenPoint() const;
    // Flies the coins (at most 20 sprites) from the coin root to the counter and waits for the
    // count; `prev` is the balance the counter counts from, or −1 to go on from what it shows.
    Kelvo::Routine FlyCoins(int coins, int prev = -1);

    static const char* RewardName(eRewardType type);
    static void RegisterComponent();

protected:
    // Looks up the default children where the template did not name them.
    void FindDefaults(const char* coin_root, const char* skin_root);

private:
    void MakeStage();
    // The layers the model had in the pool, given back with it.
    std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> _model_layers;
};
