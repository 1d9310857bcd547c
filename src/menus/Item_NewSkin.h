#pragma once
// The skin shown by the new-skin offer: its model in the offer's card.
#include "engine/SceneObject.h"
#include "menus/SkinIcon.h"

class Item_NewSkin : public engine::Component {
public:
    // Holder of the model (the child "Item/Icon" when not set).
    engine::Ref<engine::SceneObject> _skin_root;
    int _icon_size = 110;
    int _pie_icon_magnification = 3;

    const char* typeName() const override { return "Item_NewSkin"; }

    // Rents and places the skin's model, drawn open.
    void SetSkin(int skin_id);
    void DeleteModel();
    engine::SceneObject* model() const { return _icon.object(); }
    void LateUpdate() override { _icon.Follow(); }

private:
    SkinIcon _icon;
};
