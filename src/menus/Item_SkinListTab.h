#pragma once
// One tab of the skin list (thrower or pie): its three pages side by side and the
// selector button with a lit and an unlit icon.
#include <functional>
#include <vector>

#include "data/GameEnums.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class Item_BaseSkinPage;

class Item_SkinListTab : public engine::Component {
public:
    engine::TemplateRef _page_origin;
    // The strip the pages go on; moved sideways to show a page.
    engine::Ref<engine::RectTransform> _strip;
    std::vector<engine::Ref<Item_BaseSkinPage>> _page_list;
    engine::TemplateRef _changebutton_origin;
    // Where the selector button goes.
    engine::Ref<engine::SceneObject> _changebutton_parent;
    engine::Ref<engine::Button> _changebutton;
    engine::Ref<engine::SceneObject> _onicon;
    engine::Ref<engine::SceneObject> _officon;
    eSkin _skin_type_index = eSkin::Chracter;
    std::function<void(int)> OnClickChangeTab;

    const char* typeName() const override { return "Item_SkinListTab"; }

    void Initialize(eSkin tabindex, std::function<void(int)> change_tab, std::function<void(int)> skin_item);
    void Refresh();
    bool SelectSkin(int skin_id, bool is_reset);
    Item_BaseSkinPage* Page(eSkinReward reward) const;
    engine::LayoutGroup* layout() const;
};
