#pragma once
// First-run consent to the privacy policy and the terms of use. It shows only
// while the player has not agreed; agreeing is the only way out.
#include "menus/DialogMenu.h"

class Menu_Policy : public DialogMenu {
public:
    static constexpr const char* kMenuName = "Canvas_Policy";

    engine::Ref<engine::Button> _agree_button;
    engine::Ref<engine::Button> _policy_button;
    engine::Ref<engine::Button> _terms_button;

    const char* typeName() const override { return "Menu_Policy"; }

    // Whether the player can agree on this screen: it has an agree button to tap.
    bool isUsable() const;
    // The consent screen kept in the program itself (plain panels and texts, no package
    // or asset needed), placed under the menu manager and registered there in place of
    // the packaged one. For when that cannot be loaded; none only when even this fails.
    static Menu_Policy* CreateBuiltIn();

    Kelvo::Routine Open() override;
    void OnClickOK();
    void OnClickPolicy();
    void OnClickTerms();

    void Awake() override;
};
