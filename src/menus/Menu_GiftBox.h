#pragma once
// The gift box of the reward chain: free after the first level, behind a
// rewarded advertisement on its later levels; an ad skin or coins.
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "menus/Item_Gift.h"
#include "menus/Menu_SceneBase.h"

class Menu_GiftBox : public Menu_SceneBase {
public:
    static constexpr const char* kMenuName = "Canvas_GiftBox";
    enum class eBottomButton : int32_t { Get = 0, GetFirst = 1, Next = 2, Max = 3 };
    static constexpr int OPEN_FIRST = 1;
    static constexpr int OPEN_MIN = 5;
    static constexpr int OPEN_SPAN = 3;
    static constexpr int FIRST_INDEX = 4;
    static constexpr int kFirstGiftCoins = 200;

    std::vector<engine::Ref<engine::Button>> _button;
    engine::Ref<Item_Gift> _gift_icon;

    const char* typeName() const override { return "Menu_GiftBox"; }

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open(bool is_played_ads = true);
    static bool CheckTiming(int level);
    bool CheckTiming() const;
    void OnClickGet();
    void OnClickGetFirst();
    void OnClickNext();
    Kelvo::Routine GetItem(int index);
    Kelvo::Routine ShowButton(float wait);
    Kelvo::Routine Close() override;
    Kelvo::Routine MoveNext() override;

private:
    Kelvo::Routine GetFirstGift();
    Kelvo::Routine GetGift();
    Kelvo::Routine _OpenBox(int index);
    void Show(eBottomButton which, bool shown);
    bool _busy = false;
    // The gift of this visit has been granted.
    bool _is_taken = false;
};
