#pragma once
// The licence notices of the libraries and the font the game ships with, in a scroll view.
#include "engine/ui/ScrollRect.h"
#include "menus/DialogMenu.h"

class Menu_License : public DialogMenu {
public:
    static constexpr const char* kMenuName = "Canvas_License";

    engine::Ref<engine::ScrollRect> _scroll_rect;
    engine::Ref<engine::Button> _close_button;

    const char* typeName() const override { return "Menu_License"; }

    Kelvo::Routine Open() override;
    void OnClickClose();

    void Awake() override;
};
