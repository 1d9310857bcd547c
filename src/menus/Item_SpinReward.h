#pragma once
// One segment of the spin wheel: its frame colour by reward type and its
// multiplier.
#include <cstdint>
#include <map>
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class Item_SpinReward : public engine::Component {
public:
    static const std::map<int32_t, std::string> FRAME_COLOR;
    static const std::map<int32_t, std::string> _ICON_SPRITE_NAME;
    static const std::map<int32_t, std::string> _PRIZE_COUNT_BG_COLOR;

    engine::Ref<engine::Graphic> _icon;
    engine::Ref<engine::Graphic> _frame;
    engine::Ref<engine::Graphic> _coin_value_bg;
    engine::Ref<engine::Text> _coin_value_text;

    const char* typeName() const override { return "Item_SpinReward"; }

    void Setup(int32_t reward_type, int32_t reward_value);
    void _SetFrameColor(const std::string& color);
    void ShowIconAndValue();
    void LateUpdate() override;

    // "#rrggbb" as a colour; none for any other text.
    static bool ParseColor(const std::string& text, engine::Color& out);
    static void RegisterComponent();
};
