/*
 * Tells the component registry how to build the system screens from templates. Each block ties a
 * component name to its class and each field name to a member, and the screens also take over the
 * fields of Kelvo::MenuBase. The whole set is registered in one call, and later calls return
 * without doing anything.
 */
#include "menus/SystemMenuComponents.h"

#include "engine/ComponentRegistry.h"
#include "menus/Item_Option.h"
#include "menus/Menu_AppReview.h"
#include "menus/Menu_Common.h"
#include "menus/Menu_Error.h"
#include "menus/Menu_License.h"
#include "menus/Menu_Logo.h"
#include "menus/Menu_Policy.h"

using engine::ComponentRegistry;
using engine::Fields;

void RegisterSystemMenuComponents() {
    // The flag lives as long as the program, so callers need not track whether someone else has
    // registered already.
    static bool done = false;
    if (done) return;
    done = true;

    // The strings are what templates refer to, so a member can be renamed freely, but a changed
    // string must be changed in the templates too.
    ComponentRegistry::Register<Menu_Common>("Menu_Common", [](Fields<Menu_Common>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_title_object", &Menu_Common::_title_object);
        f.Field("_title_text", &Menu_Common::_title_text);
        f.Field("_message_text", &Menu_Common::_message_text);
        f.Field("_onlyok_object", &Menu_Common::_onlyok_object);
        f.Field("_yes_back_object", &Menu_Common::_yes_back_object);
        f.Field("_onlyok_text", &Menu_Common::_onlyok_text);
        f.Field("_yes_text", &Menu_Common::_yes_text);
        f.Field("_back_text", &Menu_Common::_back_text);
        f.Field("_onlyok_button", &Menu_Common::_onlyok_button);
        f.Field("_yes_button", &Menu_Common::_yes_button);
        f.Field("_back_button", &Menu_Common::_back_button);
    });
    ComponentRegistry::Register<Menu_Error>("Menu_Error", [](Fields<Menu_Error>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_ok_button", &Menu_Error::_ok_button);
    });
    ComponentRegistry::Register<Menu_Policy>("Menu_Policy", [](Fields<Menu_Policy>& f) {
        // Menu_Policy reaches MenuBase through DialogMenu; the fields taken over here are those
        // registered for MenuBase itself.
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_agree_button", &Menu_Policy::_agree_button);
        f.Field("_policy_button", &Menu_Policy::_policy_button);
        f.Field("_terms_button", &Menu_Policy::_terms_button);
    });
    ComponentRegistry::Register<Menu_License>("Menu_License", [](Fields<Menu_License>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_scroll_rect", &Menu_License::_scroll_rect);
        f.Field("_close_button", &Menu_License::_close_button);
    });
    ComponentRegistry::Register<Menu_AppReview>("Menu_AppReview", [](Fields<Menu_AppReview>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_review_button", &Menu_AppReview::_review_button);
        f.Field("_close_button", &Menu_AppReview::_close_button);
    });
    ComponentRegistry::Register<Menu_Logo>("Menu_Logo", [](Fields<Menu_Logo>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_logo_objects", &Menu_Logo::_logo_objects);
        // Starts at 3.0f from the member's initialiser, so a template needs to name it only for
        // another wait.
        f.Field("_wait_time", &Menu_Logo::_wait_time);
        f.Field("_star_object", &Menu_Logo::_star_object);
    });
    // The options panel is registered without Inherit, so templates can set only the six fields
    // listed here.
    ComponentRegistry::Register<Item_Option>("Item_Option", [](Fields<Item_Option>& f) {
        f.Field("_button_bgm", &Item_Option::_button_bgm);
        f.Field("_button_vibration", &Item_Option::_button_vibration);
        f.Field("_version", &Item_Option::_version);
        f.Field("_button_terms", &Item_Option::_button_terms);
        f.Field("_button_privacy", &Item_Option::_button_privacy);
        f.Field("_button_license", &Item_Option::_button_license);
    });
}
