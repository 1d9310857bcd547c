#pragma once
// The start-up logos, one after another, each faded in and out with the
// colour fade; a touch or a key cuts a logo's wait short.
#include <vector>

#include "framework/MenuBase.h"

class Menu_Logo : public Kelvo::MenuBase {
public:
    static constexpr const char* kMenuName = "Canvas_Logo";

    std::vector<engine::Ref<engine::SceneObject>> _logo_objects;
    float _wait_time = 3.0f;
    engine::Ref<engine::SceneObject> _star_object;

    const char* typeName() const override { return "Menu_Logo"; }

    Kelvo::Routine Open() override;

    // The ornament shows on about one start in sixteen: when the low four bits of
    // the current UTC millisecond are all zero.
    static bool IsStarTime(int milliseconds) { return (milliseconds & 0xF) == 0; }

private:
    void _SetEnableLogo(size_t index);
    Kelvo::Routine _WaitOrTouch(float seconds);
};
