/*
 * Binds the UI components to the text keys that templates use. The enum name tables are registered
 * first, then a field list per component that ties each key to a member pointer. Image, RawImage
 * and Text take the shared graphic fields from Graphic's list instead of repeating them.
 * Everything goes into ComponentRegistry and no state is kept here, so this function is the one
 * place to change when a UI member should gain or lose a template key.
 */
#include "engine/ui/UiComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

// Keys are plain strings beside the member pointers, so renaming a member in C++ leaves its key as
// it was; change both together to keep the rule that field names are the members' names. A member
// without a line here keeps its C++ default until code sets it.
void RegisterUiComponents() {
    // Each pair maps a name to an enumerator, not to a number, so reordering the enumerators does
    // not change what a template means. The compiler does not notice a missing pair: a new
    // enumerator has no name until it is added by hand.
    ComponentRegistry::RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                 {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
    // The enum is nested in its class, but its names carry no qualifier: a template writes
    // "ConstantPixelSize" alone. The type argument keeps the tables of different enums apart.
    ComponentRegistry::RegisterEnum<CanvasScaler::ScaleMode>(
        {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
         {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
    ComponentRegistry::RegisterEnum<CanvasScaler::ScreenMatchMode>(
        {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
         {"Expand", CanvasScaler::ScreenMatchMode::Expand},
         {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
    ComponentRegistry::RegisterEnum<ImageType>(
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    ComponentRegistry::RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                                 {"Vertical", FillMethod::Vertical},
                                                 {"Radial360", FillMethod::Radial360}});
    // Names give the row first, then the column: "UpperRight" is the top row, right-hand column.
    ComponentRegistry::RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                                 {"UpperCenter", TextAnchor::UpperCenter},
                                                 {"UpperRight", TextAnchor::UpperRight},
                                                 {"MiddleLeft", TextAnchor::MiddleLeft},
                                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                                 {"MiddleRight", TextAnchor::MiddleRight},
                                                 {"LowerLeft", TextAnchor::LowerLeft},
                                                 {"LowerCenter", TextAnchor::LowerCenter},
                                                 {"LowerRight", TextAnchor::LowerRight}});
    // A template that leaves movementType out gets Elastic, the member's initial value in
    // ScrollRect.
    ComponentRegistry::RegisterEnum<ScrollRect::MovementType>(
        {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
         {"Elastic", ScrollRect::MovementType::Elastic},
         {"Clamped", ScrollRect::MovementType::Clamped}});
    // "Horizontal" and "Vertical" are also names of FillMethod. The two do not clash, because each
    // table is registered under its own enum type.
    ComponentRegistry::RegisterEnum<LayoutGroup::Axis>({{"Horizontal", LayoutGroup::Axis::Horizontal},
                                                        {"Vertical", LayoutGroup::Axis::Vertical},
                                                        {"Grid", LayoutGroup::Axis::Grid}});

    // The lambda receives a description of the type, not a Canvas: member pointers need no object,
    // so the list can be built before any canvas exists.
    ComponentRegistry::Register<Canvas>("Canvas", [](Fields<Canvas>& f) {
        f.Field("renderMode", &Canvas::renderMode);
        f.Field("worldCamera", &Canvas::worldCamera);
        f.Field("sortingOrder", &Canvas::sortingOrder);
        f.Field("overrideSorting", &Canvas::overrideSorting);
        f.Field("planeDistance", &Canvas::planeDistance);
    });
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler", [](Fields<CanvasScaler>& f) {
        f.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        f.Field("referenceResolution", &CanvasScaler::referenceResolution);
        f.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
        f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        f.Field("scaleFactor", &CanvasScaler::scaleFactor);
    });
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](Fields<CanvasGroup>& f) {
        f.Field("alpha", &CanvasGroup::alpha);
        f.Field("interactable", &CanvasGroup::interactable);
        f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        f.Field("blocksRaycastsWhenTransparent", &CanvasGroup::blocksRaycastsWhenTransparent);
        f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });
    // Registered by name alone: there is no field list, so a template can name the component but
    // finds no keys for it here.
    ComponentRegistry::Register<RectMask>("RectMask");
    ComponentRegistry::Register<RectTransform>("RectTransform", [](Fields<RectTransform>& f) {
        f.Field("anchorMin", &RectTransform::anchorMin);
        f.Field("anchorMax", &RectTransform::anchorMax);
        f.Field("pivot", &RectTransform::pivot);
        f.Field("sizeDelta", &RectTransform::sizeDelta);
        f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    });

    // Graphic is abstract for templates: its fields come with every graphic.
    ComponentRegistry::Register<Graphic>("Graphic", [](Fields<Graphic>& f) {
        // These two lines serve every list below that calls Inherit<Graphic>. A field added here
        // reaches Image, RawImage and Text at once, but not BlockingGraphic, which lists its own.
        f.Field("color", &Graphic::color);
        f.Field("raycastTarget", &Graphic::raycastTarget);
    });
    ComponentRegistry::Register<Image>("Image", [](Fields<Image>& f) {
        // Brings in color and raycastTarget, so they must not be listed again below.
        f.Inherit<Graphic>();
        // A sprite by name from the sprite library; an unknown name leaves a plain image.
        f.Setter<std::string>("sprite", [](Image& image, const std::string& name) {
            // A setter is used because the template holds a name while the member holds the sprite
            // found for it. The lookup happens when the setter runs and the name is not kept, so
            // the sprite has to be in the library by then. The result is stored before it is
            // tested, so an unknown name also clears a sprite set earlier.
            image.sprite = SpriteLibrary::Find(name);
            if (!image.sprite) Log::Warning("Image: no sprite named '", name, "'");
        });
        // Enum fields are written by name, so an image that fills up would use "Filled" here and,
        // for instance, "Radial360" for fillMethod.
        f.Field("type", &Image::type);
        f.Field("fillMethod", &Image::fillMethod);
        f.Field("fillOrigin", &Image::fillOrigin);
        f.Field("fillAmount", &Image::fillAmount);
        f.Field("fillClockwise", &Image::fillClockwise);
        f.Field("preserveAspect", &Image::preserveAspect);
        f.Field("cornerRadius", &Image::cornerRadius);
        f.Field("bottomEdge", &Image::bottomEdge);
    });
    ComponentRegistry::Register<RawImage>("RawImage", [](Fields<RawImage>& f) {
        f.Inherit<Graphic>();
        f.Field("uvRect", &RawImage::uvRect);
    });
    ComponentRegistry::Register<BlockingGraphic>("BlockingGraphic", [](Fields<BlockingGraphic>& f) {
        // Listed directly instead of through Inherit<Graphic>, so color is not offered as a key
        // for this component.
        f.Field("raycastTarget", &BlockingGraphic::raycastTarget);
    });
    // The font has no key: a text built from a template uses the game's default font until code
    // assigns another.
    ComponentRegistry::Register<Text>("Text", [](Fields<Text>& f) {
        f.Inherit<Graphic>();
        f.Field("text", &Text::text);
        f.Field("fontSize", &Text::fontSize);
        f.Field("bold", &Text::bold);
        f.Field("alignment", &Text::alignment);
        f.Field("lineSpacing", &Text::lineSpacing);
        f.Field("wrap", &Text::wrap);
        // minSize matters only with bestFit on. With the defaults, a text may then shrink from 48
        // down to 10 canvas units.
        f.Field("bestFit", &Text::bestFit);
        f.Field("minSize", &Text::minSize);
    });
    // Outline and Shadow use the same two keys but share no base beyond Component, so each needs
    // its own list. A key left out falls back to that type's own default, for example a distance
    // of (4, -4) here and (0, -5) for Shadow.
    ComponentRegistry::Register<Outline>("Outline", [](Fields<Outline>& f) {
        f.Field("effectColor", &Outline::effectColor);
        f.Field("effectDistance", &Outline::effectDistance);
    });
    ComponentRegistry::Register<Shadow>("Shadow", [](Fields<Shadow>& f) {
        f.Field("effectColor", &Shadow::effectColor);
        f.Field("effectDistance", &Shadow::effectDistance);
    });
    ComponentRegistry::Register<Button>("Button", [](Fields<Button>& f) {
        f.Field("interactable", &Button::interactable);
        f.Field("targetGraphic", &Button::targetGraphic);
        f.Field("pressedScale", &Button::pressedScale);
        f.Field("disabledTint", &Button::disabledTint);
    });
    ComponentRegistry::Register<PointerListener>("PointerListener");
    // velocity and onValueChanged have no keys: the first is motion at run time, the second is
    // connected in code. viewport may be left out, and the component's own rectangle then takes
    // its place.
    ComponentRegistry::Register<ScrollRect>("ScrollRect", [](Fields<ScrollRect>& f) {
        f.Field("content", &ScrollRect::content);
        f.Field("viewport", &ScrollRect::viewport);
        f.Field("horizontal", &ScrollRect::horizontal);
        f.Field("vertical", &ScrollRect::vertical);
        f.Field("movementType", &ScrollRect::movementType);
        f.Field("elasticity", &ScrollRect::elasticity);
        f.Field("inertia", &ScrollRect::inertia);
        f.Field("decelerationRate", &ScrollRect::decelerationRate);
    });
    ComponentRegistry::Register<LayoutGroup>("LayoutGroup", [](Fields<LayoutGroup>& f) {
        f.Field("axis", &LayoutGroup::axis);
        f.Field("spacing", &LayoutGroup::spacing);
        // The four numbers run left, right, top, bottom: 10, 20, 5, 0 leaves 10 at the left, 20 at
        // the right, 5 at the top and nothing at the bottom.
        f.Field("padding", &LayoutGroup::padding);
        f.Field("cellSize", &LayoutGroup::cellSize);
        // Read for a grid only. A value of 3 gives three columns, while the default 0 lets the
        // width decide.
        f.Field("constraintCount", &LayoutGroup::constraintCount);
        f.Field("fitContent", &LayoutGroup::fitContent);
        f.Field("includeInactive", &LayoutGroup::includeInactive);
    });
    ComponentRegistry::Register<EventSystem>(
        "EventSystem", [](Fields<EventSystem>& f) { f.Field("dragThreshold", &EventSystem::dragThreshold); });
}

}  // namespace engine
