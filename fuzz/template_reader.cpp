// Template files: any text must give a prototype or none with a log line, and a
// prototype must copy into a world without fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace {

struct Key {
    float time = 0.0f;
    engine::Ref<engine::SceneObject> marker;
};

// One field of each kind the template text can fill: numbers, text, a vector, a rotation, a list
// of structs, references to an object and a component, and a template reference. A new member is
// reached only once Setup registers it too.
class Probe : public engine::Component {
public:
    int count = 0;
    float speed = 0.0f;
    std::string label;
    engine::Vec4 colour{0.0f};
    engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Key> keys;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> peer;
    engine::TemplateRef prefab;
};

bool Setup() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::Capture(nullptr);
    engine::ComponentRegistry::RegisterStruct<Key>([](engine::Fields<Key>& f) {
        f.Field("time", &Key::time);
        f.Field("marker", &Key::marker);
    });
    engine::ComponentRegistry::Register<Probe>("Probe", [](engine::Fields<Probe>& f) {
        f.Field("count", &Probe::count);
        f.Field("speed", &Probe::speed);
        f.Field("label", &Probe::label);
        f.Field("colour", &Probe::colour);
        f.Field("turn", &Probe::turn);
        f.Field("keys", &Probe::keys);
        f.Field("target", &Probe::target);
        f.Field("peer", &Probe::peer);
        f.Field("prefab", &Probe::prefab);
    });
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A function-local static, so Setup runs on the first input only. The registrations and log
    // settings then last for the whole process instead of being repeated for each input.
    static const bool ready = Setup();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A template that names others gets itself back, so includes and cycles are exercised.
    engine::TemplateResolver resolve;
    // The lambda holds references to both text and resolve, so resolve has to be declared before
    // it is assigned, and nested parses are handed the same resolver.
    resolve = [&](std::string_view) { return engine::Template::Parse(text, "fuzz-include", resolve); };
    auto prototype = engine::Template::Parse(text, "fuzz", resolve);
    if (!prototype) return 0;
    engine::World world;
    // One root takes the Instantiate path; none or several take InstantiateAll.
    if (prototype->roots().size() == 1)
        prototype->Instantiate(world);
    else
        prototype->InstantiateAll(world);
    return 0;
}
