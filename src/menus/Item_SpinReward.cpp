/*
 * Fills one segment of the reward wheel with a frame colour and a multiplier label. Setup finds
 * any unset children by path, shows the icon and label, and looks up colours by reward type in the
 * static tables. LateUpdate then keeps the label's background from turning with its parent.
 */
#include "menus/Item_SpinReward.h"

#include <cstdlib>

#include "engine/ComponentRegistry.h"
#include "framework/MessegeManagerUtility.h"

// The game's palette: strawberry, sky, mint and sun, the best multipliers in the brightest.
const std::map<int32_t, std::string> Item_SpinReward::FRAME_COLOR = {
    {0, "#ff5a7a"}, {1, "#7fd3ff"}, {2, "#4ed6b5"}, {3, "#ffd34e"}};
const std::map<int32_t, std::string> Item_SpinReward::_ICON_SPRITE_NAME = {
    {0, ""}, {1, ""}, {2, ""}, {3, ""}};
const std::map<int32_t, std::string> Item_SpinReward::_PRIZE_COUNT_BG_COLOR = {
    {0, "#ffffff"}, {1, "#ffffff"}, {2, "#ffffff"}, {3, "#ffffff"}};

// Accepts only "#" and six hex digits; on failure out is left untouched. "#ff5a7a" splits into
// 255, 90 and 122, giving about 1.0, 0.35 and 0.48 with alpha 1.
bool Item_SpinReward::ParseColor(const std::string& text, engine::Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    // Checked up front because strtoul stops quietly at the first bad character and would return a
    // partial number.
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    const unsigned long rgb = std::strtoul(text.c_str() + 1, nullptr, 16);
    out = engine::Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                        static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
    return true;
}

void Item_SpinReward::ShowIconAndValue() {
    if (_icon) _icon->sceneObject().SetActive(true);
    if (_coin_value_bg) _coin_value_bg->sceneObject().SetActive(true);
}

// A missing frame or an unreadable colour leaves the current colour in place.
void Item_SpinReward::_SetFrameColor(const std::string& color) {
    engine::Color c;
    if (_frame && ParseColor(color, c)) _frame->color = c;
}

void Item_SpinReward::Setup(int32_t reward_type, int32_t reward_value) {
    engine::SceneObject& root = sceneObject();
    // References set beforehand are kept, so the paths are only defaults and a repeated Setup does
    // not search for them again.
    if (!_icon)
        if (engine::SceneObject* o = root.Find("Image")) _icon = o->GetComponent<engine::Graphic>();
    if (!_coin_value_bg)
        if (engine::SceneObject* o = root.Find("CoinValue"))
            _coin_value_bg = o->GetComponent<engine::Graphic>();
    if (!_coin_value_text)
        if (engine::SceneObject* o = root.Find("CoinValue/Number"))
            _coin_value_text = o->GetComponent<engine::Text>();
    if (!_frame) _frame = root.GetComponent<engine::Graphic>();
    ShowIconAndValue();
    // A reward type outside the table, such as 4, keeps the frame's existing colour; the
    // background below follows the same rule.
    if (auto it = FRAME_COLOR.find(reward_type); it != FRAME_COLOR.end()) _SetFrameColor(it->second);
    engine::Color bg;
    if (auto it = _PRIZE_COUNT_BG_COLOR.find(reward_type);
        _coin_value_bg && it != _PRIZE_COUNT_BG_COLOR.end() && ParseColor(it->second, bg))
        _coin_value_bg->color = bg;
    // The label is message 24 followed directly by the value, with no separator added here.
    if (engine::Text* text = _coin_value_text.get())
        text->text = Kelvo::MessegeManagerUtility::ToMessage(24) + std::to_string(reward_value);
}

void Item_SpinReward::LateUpdate() {
    // The multiplier reads upright wherever the turning disc has carried it.
    if (engine::Graphic* bg = _coin_value_bg.get()) bg->transform().setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// These names let a template supply the four references, in which case Setup skips its own search.
void Item_SpinReward::RegisterComponent() {
    engine::ComponentRegistry::Register<Item_SpinReward>(
        "Item_SpinReward", [](engine::Fields<Item_SpinReward>& f) {
            f.Field("_icon", &Item_SpinReward::_icon);
            f.Field("_frame", &Item_SpinReward::_frame);
            f.Field("_coin_value_bg", &Item_SpinReward::_coin_value_bg);
            f.Field("_coin_value_text", &Item_SpinReward::_coin_value_text);
        });
}
