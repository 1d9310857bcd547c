#pragma once
// The last screen after a level: a locked coin skin the player can afford, with its
// price, a button that buys it on the spot and one that declines. Either way the
// screen closes behind the pie fade and the title opens; with nothing to offer it
// closes at once. A skin is offered at most once per run of the program.
#include <optional>
#include <vector>

#include "data/MasterData.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/Menu_SceneBase.h"

class Item_NewSkin;

class Menu_NewSkin : public Menu_SceneBase {
public:
    static constexpr const char* kMenuName = "Canvas_NewSkin";

    engine::Ref<engine::Button> _get_button;
    engine::Ref<engine::Button> _later_button;
    engine::Ref<Item_NewSkin> _skin_icon;
    engine::Ref<engine::Text> _coin_num;
    std::vector<int32_t> _notification_ids;
    std::optional<MasterData_Skin::Skin> _target_master_data;

    const char* typeName() const override { return "Menu_NewSkin"; }
    void Awake() override;

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(bool is_played_ads);
    Kelvo::Routine Open(const MasterData_Skin::Skin* master);
    // The row to offer, or none.
    const MasterData_Skin::Skin* GetSkin();
    void Setup(const MasterData_Skin::Skin& data);
    // Closes behind the pie fade and opens the title.
    Kelvo::Routine Close() override;
    void OnClickGet();
    void OnClickNext();

private:
    Kelvo::Routine Buy();
    bool _is_deciding = false;
};
