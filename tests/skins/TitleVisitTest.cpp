#include <gtest/gtest.h>

#include "SkinWorld.h"
#include "menus/Item_TitleParameterUp.h"
#include "menus/Menu_Title.h"

namespace {

// A free upgrade offered on the title is still offered when the player comes back from a
// look at the skins.
TEST(TitleSkinVisit, TheFreeOfferStaysAfterTheSkinList) {
    SkinWorld s;
    Kelvo::ResourcePack* pack =
        s.MakePack({"Menus/Canvas_Title", "Menus/Canvas_SkinList", "Menus/Canvas_Coin", "Menus/Canvas_Key"});
    for (const char* name : {"Canvas_Coin", "Canvas_Key", "Canvas_SkinList", "Canvas_Title"})
        ASSERT_TRUE(s.w.Run(pack->Rent<Kelvo::MenuBase>(name)->Initialize())) << name;
    auto* title = pack->Rent<Menu_Title>(Menu_Title::kMenuName);
    auto* list = pack->Rent<Menu_SkinList>(Menu_SkinList::kMenuName);
    Item_TitleParameterUp* up = title->_item_parameter.get();
    ASSERT_TRUE(title && list && up);

    // Two levels cleared since the last offer (the item first saw level 5): one stat is free.
    s.w.record().level = 5;
    up->Initialize();
    s.w.record().level = 6;
    s.w.record().coin_num = 0;
    ASSERT_TRUE(s.w.Run(title->Open(true, false), 900));
    ASSERT_EQ(s.w.record().level, 7);
    auto offered = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < up->_parameters.size(); ++i)
            if (Item_TitleParameterButton* card = up->_parameters[i].button.get();
                card->_isAdvertising && card->_ads_cost_obj->activeSelf() && card->interactable())
                out.push_back(static_cast<int>(i));
        return out;
    };
    const std::vector<int> before = offered();
    ASSERT_EQ(before.size(), 1u);

    ASSERT_FALSE(title->IsBlockInput());
    title->OnClickSkin();
    for (int i = 0; i < 300 && (!list->isOpenWithoutClosing() || list->IsBlockInput()); ++i) s.w.Frame();
    ASSERT_TRUE(list->isOpenWithoutClosing());
    list->OnClickTitleBack();
    for (int i = 0; i < 300 && (list->isOpen() || title->IsBlockInput()); ++i) s.w.Frame();
    ASSERT_FALSE(list->isOpen());
    ASSERT_FALSE(title->IsBlockInput());
    EXPECT_EQ(offered(), before);
}

}  // namespace
