#pragma once
// Base of every screen: a canvas hidden by deactivating its object, shown with
// its tween group "in" and hidden again with "out".
//
// Open and Close are routines; a close asked for while the menu opens cuts the
// opening short (and the reverse), and asking twice runs once. When an opening
// or closing runs to its end the world's event log gets "menu_open" or
// "menu_close" with the menu's name.
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/Routine.h"
#include "framework/TweenUtility.h"

namespace Kelvo {

class MenuBase : public engine::Component {
public:
    std::string _camera_name;
    bool _allocate_to_camera_nearclip = true;
    engine::Ref<engine::Canvas> _canvas;
    TweenList _tweens;
    // Swallows touches while it is a touch target; the child named "Mask" when not set.
    engine::Ref<engine::Graphic> _input_mask;
    Routine _opening;
    Routine _closing;
    // Sound moments (SoundMoments) of opening, closing and of every button of the menu; "" keeps one quiet.
    std::string _se_open = "screen_in";
    std::string _se_close = "screen_out";
    std::string _se_button = "button_click";

    const char* typeName() const override { return "Kelvo.MenuBase"; }

    virtual Routine Reset();
    // One step: canvas, camera, tweens (all paused), the click sound on every button under the menu.
    virtual Routine Initialize();
    virtual Routine Open();
    virtual Routine Close();

    // The object's own active flag.
    bool isOpen() const;
    bool isOpenWithoutClosing() const;
    void SetBlockInput(bool is_block);
    bool IsBlockInput() const;

    // The menu's name without the "(Clone)" of a copy, as events report it.
    std::string menuName() const;

    // Registers the fields templates may set (called by the framework's registration).
    static void RegisterComponent();

protected:
    void _Open();
    void _Close();
    // Plays a tween group to its end; a group without tweens finishes at once.
    virtual Routine PlayTweenGroup(const std::string& group_name);
    // The camera registered as `_camera_name` in the camera registry.
    virtual engine::Camera* FindCamera(const std::string& camera_name);

private:
    bool _buttons_sounded = false;
};

}  // namespace Kelvo
