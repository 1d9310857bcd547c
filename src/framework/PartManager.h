#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/SceneObject.h"
#include "framework/PartBase.h"
#include "framework/PartDefinitions.h"
#include "framework/Routine.h"

namespace Kelvo {

// Runs one part at a time and moves between parts through a transition
// routine: end the old part, destroy it with all it holds, build the new one.
class PartManager : public engine::Component {
public:
    using ePart = PartDefinitions::ePart;
    using Hook = std::function<Routine()>;
    using PartFactory = std::function<std::unique_ptr<PartBase>()>;

    static PartManager* instance();

    // Part classes by name ("Part_Logo"); a transition to a name with no class ends with no part.
    static void RegisterPart(const std::string& className, PartFactory factory);

    ePart startPart = ePart::Logo;
    bool callGC = true;

    PartBase* currentExecutePart() const { return currentExecutePart_.get(); }
    ePart currentPart = ePart::Logo;
    ePart previewPart = ePart::Logo;
    ePart nextPart = ePart::Logo;
    bool isTransiting = false;
    bool isApplicatioQuited = false;

    Routine TransitPart(ePart next, PartArgumentsPtr arguments);
    void RequestTransition(ePart next, PartArgumentsPtr arguments = nullptr);
    void setCallbackOnInitializePart(Hook callback) { _callback_on_initialized_part = std::move(callback); }
    void setCallbackOnTerminatePart(Hook callback) { _callback_on_terminate_part = std::move(callback); }

    const char* typeName() const override { return "PartManager"; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static std::unordered_map<std::string, PartFactory>& Registry();
    static inline engine::Ref<PartManager> instance_;

    engine::Ref<PartBase> currentExecutePart_;
    Hook _callback_on_initialized_part;
    Hook _callback_on_terminate_part;
};

}  // namespace Kelvo
