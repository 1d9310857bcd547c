#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/SceneObject.h"
#include "framework/PartBase.h"
#include "framework/PartArguments.h"
#include "framework/Routine.h"

namespace Kelvo {

// Runs one part at a time and moves between parts through a transition
// routine: end the old part, destroy it with all it holds, build the new one.
// Parts are known by name ("Logo" runs the class registered as "Part_Logo"),
// so the framework knows none of the game's parts.
class PartManager : public engine::Component {
public:
    using Hook = std::function<Routine()>;
    using PartFactory = std::function<std::unique_ptr<PartBase>()>;

    static PartManager* instance();

    // Part classes by name ("Part_Logo"); a transition to a name with no class ends with no part.
    static void RegisterPart(const std::string& className, PartFactory factory);

    std::string startPart;
    bool callGC = true;

    PartBase* currentExecutePart() const { return currentExecutePart_.get(); }
    // Names of the part now running, the one before it and the last one requested.
    std::string currentPart;
    std::string previewPart;
    std::string nextPart;
    bool isTransiting = false;
    bool isApplicatioQuited = false;

    Routine TransitPart(std::string next, PartArgumentsPtr arguments);
    void RequestTransition(const std::string& next, PartArgumentsPtr arguments = nullptr);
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
