#pragma once
// Asks for a review in the app store; the review button opens the store page
// and leaves the prompt up, the close button closes it.
#include <string>

#include "menus/DialogMenu.h"

class Menu_AppReview : public DialogMenu {
public:
    static constexpr const char* kMenuName = "Canvas_AppReview";
    // The game's page in the platform's app store (publisher configuration).
    static inline std::string ANDROID_URL = "https://pieparty.example.com/store";

    engine::Ref<engine::Button> _review_button;
    engine::Ref<engine::Button> _close_button;

    const char* typeName() const override { return "Menu_AppReview"; }

    // Completes only when the prompt has been closed.
    Kelvo::Routine Open() override;
    void OnClickReview();
    void OnClickClose();

    void Awake() override;
};
