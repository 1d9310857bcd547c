/*
 * Asks for consent before play and records it in the save data. Open ends at once when
 * isAgreePolicy is set; otherwise it shows the screen, whose two link buttons open web pages and
 * whose agree button closes it and saves the flag. CreateBuiltIn makes the same kind of screen
 * from the JSON text below and puts it under the packaged screen's name and key, so later lookups
 * by either reach the replacement. The field paths in that text must match its object names, or
 * the buttons stay unset.
 */
#include "menus/Menu_Policy.h"

#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/platform/WebPage.h"
#include "engine/ui/Text.h"
#include "framework/ResourceManager.h"
#include "framework/TweenUtility.h"

using Kelvo::Routine;
using Kelvo::TweenUtility;

namespace {

// The built-in consent: the packaged screen's panel, texts and buttons without its
// decoration and animations, so it opens and closes at once.
constexpr const char* kBuiltInTemplate = R"({"name": "Canvas_Policy",
 "components": [
  {"type": "Canvas", "fields": {"sortingOrder": 1100}},
  {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}},
  {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
  {"type": "Menu_Policy", "fields": {"_agree_button": "Root/Panel/Button_Agree",
    "_policy_button": "Root/Panel/Button_Policy", "_terms_button": "Root/Panel/Button_Terms"}}],
 "children": [
  {"name": "Backdrop", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Image", "fields": {"color": "#7FD3FF", "raycastTarget": true}}]},
  {"name": "Root", "components": [{"type": "RectTransform"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [940, 1340]}},
      {"type": "Image", "fields": {"color": "#FFF4DC", "raycastTarget": true, "cornerRadius": 56}}],
     "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [820, 140], "anchoredPosition": [0, 500]}},
        {"type": "Text", "fields": {"text": "Welcome!", "fontSize": 68, "bold": true, "color": "#2B2140",
          "alignment": "MiddleCenter", "raycastTarget": false}}]},
      {"name": "Message", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [820, 420], "anchoredPosition": [0, 160]}},
        {"type": "Text", "fields": {"text": "Before you start throwing pies,\nplease read our Privacy Policy\nand Terms of Use.\n\nTap \"Agree\" if you accept them.",
          "fontSize": 50, "color": "#2B2140", "alignment": "MiddleCenter", "raycastTarget": false}}]},
      {"name": "Button_Policy", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [640, 120], "anchoredPosition": [0, -170]}},
        {"type": "Image", "fields": {"color": "#FFFFFF", "raycastTarget": true, "cornerRadius": 60}},
        {"type": "Button", "fields": {"pressedScale": 0.92}}],
       "children": [{"name": "Text", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "Privacy Policy", "fontSize": 44, "bold": true, "color": "#2B2140",
          "alignment": "MiddleCenter", "raycastTarget": false}}]}]},
      {"name": "Button_Terms", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [640, 120], "anchoredPosition": [0, -320]}},
        {"type": "Image", "fields": {"color": "#FFFFFF", "raycastTarget": true, "cornerRadius": 60}},
        {"type": "Button", "fields": {"pressedScale": 0.92}}],
       "children": [{"name": "Text", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "Terms of Use", "fontSize": 44, "bold": true, "color": "#2B2140",
          "alignment": "MiddleCenter", "raycastTarget": false}}]}]},
      {"name": "Button_Agree", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [640, 180], "anchoredPosition": [0, -520]}},
        {"type": "Image", "fields": {"color": "#FF5A7A", "raycastTarget": true, "cornerRadius": 90}},
        {"type": "Button", "fields": {"pressedScale": 0.92}}],
       "children": [{"name": "Text", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "Agree", "fontSize": 68, "bold": true, "color": "#FFFFFF",
          "alignment": "MiddleCenter", "raycastTarget": false}}]}]}]}]},
  {"name": "Mask", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "BlockingGraphic", "fields": {"raycastTarget": false}}]}]})";

}  // namespace

// Only OnClickOK sets the consent flag, so a screen without its agree button could never be left.
// CreateBuiltIn rejects such a result.
bool Menu_Policy::isUsable() const {
    return static_cast<bool>(_agree_button);
}

// Parses the template, builds the object under the menu manager, checks it, gives it a font and
// then registers it. Null comes back when the text does not parse, there is no menu manager, or
// the built object lacks the component or its agree button.
Menu_Policy* Menu_Policy::CreateBuiltIn() {
    const engine::TemplatePtr prototype = engine::Template::Parse(kBuiltInTemplate, "built-in consent screen");
    Kelvo::MenuManager* menus = Kelvo::MenuManager::instance();
    if (!prototype || !menus) return nullptr;
    engine::SceneObject* object = prototype->InstantiateNamed(menus->world(), &menus->sceneObject(),
                                                             std::string(kMenuName) + "(Clone)");
    Menu_Policy* menu = object ? object->GetComponent<Menu_Policy>() : nullptr;
    // A half-built object is destroyed again, so it does not stay in the scene under the menu
    // manager.
    if (!menu || !menu->isUsable()) {
        if (object) object->world().Destroy(object);
        return nullptr;
    }
    // The template's texts name no font, so they take the manager's. The search includes inactive
    // children, so texts hidden at this point get it too.
    if (menus->_font) {
        std::vector<engine::Text*> texts;
        object->GetComponentsInChildren<engine::Text>(texts, true);
        for (engine::Text* text : texts) text->font = menus->_font;
    }
    // Registered while inactive: building the screen must not show it before Open decides whether
    // consent is still needed.
    object->SetActive(false);
    // Release goes by name, and the new object carries the same menu name, so the old entry has to
    // go before the new one is added to the list.
    menus->Release(kMenuName);
    menus->_menu_list.emplace_back(object);
    // The key is the manager's prefix followed by "Canvas_Policy", so a request for the packaged
    // screen under that key now gets this object.
    Kelvo::ResourceManager::instance()->AddTemplate(std::string(Kelvo::MenuManager::kKeyPrefix) + kMenuName, object);
    return menu;
}

// Each listener holds its own Ref and tests it at the click, so a tap after the screen is
// destroyed does nothing.
void Menu_Policy::Awake() {
    engine::Ref<Menu_Policy> self(this);
    Connect(_agree_button, [self] {
        if (self) self->OnClickOK();
    });
    Connect(_policy_button, [self] {
        if (self) self->OnClickPolicy();
    });
    Connect(_terms_button, [self] {
        if (self) self->OnClickTerms();
    });
}

Routine Menu_Policy::Open() {
    // With consent already given the routine ends without showing anything, and a caller waiting
    // on it goes straight on.
    if (SaveDataHolder::instance()->system_data.isAgreePolicy) co_return;
    // Holds the opening tweens at their start until the base open is over; input stays blocked for
    // the same time, so no button reacts on a half-opened screen.
    TweenUtility::Reset(_tweens, "on_open_menu");
    TweenUtility::Pause(_tweens, "on_open_menu");
    SetBlockInput(true);
    co_yield MenuBase::Open();
    SetBlockInput(false);
    TweenUtility::PlayForward(_tweens, "on_open_menu");
}

void Menu_Policy::OnClickOK() {
    // Further taps while the screen closes are dropped, so consent is stored once per showing.
    if (!isOpenWithoutClosing()) return;
    StartClose();
    SaveDataHolder* holder = SaveDataHolder::instance();
    // The flag is what keeps Open from asking again; saving at once makes it last beyond this run.
    holder->system_data.isAgreePolicy = true;
    holder->SystemSave();
}

// Reading the policy is not consent: the page opens from the settings' address, the flag is
// untouched and the screen stays open.
void Menu_Policy::OnClickPolicy() {
    engine::WebPage::Open(GameConstant::SettingsOrDefault().LisencePolicyURL);
}

// Works like OnClickPolicy, with the address of the terms; the player still has to come back and
// agree.
void Menu_Policy::OnClickTerms() {
    engine::WebPage::Open(GameConstant::SettingsOrDefault().TermsOfUseURL);
}
