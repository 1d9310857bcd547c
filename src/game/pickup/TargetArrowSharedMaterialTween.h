#pragma once
// The colour pulse of the target arrows. Every arrow's material of the given
// name is replaced by one material shared by all arrows, so whichever arrow's
// tween writes the colour, every arrow shows it and they all pulse together.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "framework/Tween.h"

namespace engine {
class Material;
}

class TargetArrowSharedMaterialTween : public Kelvo::Tween {
public:
    std::vector<std::shared_ptr<engine::Material>> _shared_materials;
    std::string _material_name = "target_arrow";  // the arrows' material that is shared
    std::string _keyword = "_Color";
    engine::Vec4 _from{1.0f};
    engine::Vec4 _to{1.0f};

    const char* typeName() const override { return "TargetArrowSharedMaterialTween"; }
    void Awake() override;
    void UpdateValue(float value) override;

    // The material every arrow shares for `name`, made from `original` the first time.
    static std::shared_ptr<engine::Material> Shared(const std::string& name,
                                                    const std::shared_ptr<engine::Material>& original);
};
