/*
 * Rents the chosen skin's icon under a holder, falling back to its own object, until DeleteModel
 * releases it.
 */
#include "menus/Item_NewSkin.h"

void Item_NewSkin::SetSkin(int skin_id) {
    engine::SceneObject* holder = _skin_root ? _skin_root.get() : sceneObject().Find("Item/Icon");
    if (!holder) holder = &sceneObject();
    if (_icon.Rent(skin_id, holder, _icon_size, _pie_icon_magnification)) _icon.SetDark(false);
}

void Item_NewSkin::DeleteModel() {
    _icon.Release();
}
