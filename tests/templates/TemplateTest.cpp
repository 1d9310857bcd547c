#include <gtest/gtest.h>

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace {

using engine::Ref;
using engine::SceneObject;

struct Key {
    float time = 0.0f;
    float value = 0.0f;
    Ref<SceneObject> marker;
};

enum class eShape { Box, Ball, Cone };

// A component with one field of every kind a template can set.
class Sample : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    uint8_t small = 0;
    float speed = 0.0f;
    double exact = 0.0;
    std::string label;
    eShape shape = eShape::Box;
    engine::Vec2 size{0.0f};
    engine::Vec3 offset{0.0f};
    engine::Vec4 colour{0.0f};
    engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> numbers;
    std::vector<Key> keys;
    Ref<SceneObject> target;
    Ref<Sample> peer;
    std::vector<Ref<SceneObject>> list;
    engine::TemplateRef prefab;
    int awakeSawPeer = -1;

    void Awake() override { awakeSawPeer = peer ? 1 : 0; }
};

class Marker : public engine::Component {};

void RegisterTestComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::RegisterEnum<eShape>({{"Box", eShape::Box}, {"Ball", eShape::Ball}, {"Cone", eShape::Cone}});
    ComponentRegistry::RegisterStruct<Key>([](engine::Fields<Key>& f) {
        f.Field("time", &Key::time);
        f.Field("value", &Key::value);
        f.Field("marker", &Key::marker);
    });
    ComponentRegistry::Register<Sample>("Sample", [](engine::Fields<Sample>& f) {
        f.Field("flag", &Sample::flag);
        f.Field("count", &Sample::count);
        f.Field("small", &Sample::small);
        f.Field("speed", &Sample::speed);
        f.Field("exact", &Sample::exact);
        f.Field("label", &Sample::label);
        f.Field("shape", &Sample::shape);
        f.Field("size", &Sample::size);
        f.Field("offset", &Sample::offset);
        f.Field("colour", &Sample::colour);
        f.Field("turn", &Sample::turn);
        f.Field("numbers", &Sample::numbers);
        f.Field("keys", &Sample::keys);
        f.Field("target", &Sample::target);
        f.Field("peer", &Sample::peer);
        f.Field("list", &Sample::list);
        f.Field("prefab", &Sample::prefab);
    });
    ComponentRegistry::Register<Marker>("Marker");
}

TEST(TemplateSmoke, ReadsEveryKind) {
    RegisterTestComponents();
    engine::World world;
    auto t = engine::Template::Parse(R"({"name":"Root","children":[{"name":"A","components":[{"type":"Marker"}]}],
      "components":[{"type":"Sample","fields":{"flag":true,"count":-3,"small":200,"speed":1.5,"exact":2,
      "label":"hi","shape":"Cone","size":[1,2],"offset":[1,2,3],"colour":"#FF000080","turn":[0,90,0],
      "numbers":[1,2,3],"keys":[{"time":1,"value":2,"marker":"A"}],"target":"A","peer":".","list":["A","."]}}]})",
                                     "smoke");
    ASSERT_TRUE(t);
    SceneObject* root = t->Instantiate(world);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Root(Clone)");
    auto* s = root->GetComponent<Sample>();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, -3);
    EXPECT_EQ(s->small, 200);
    EXPECT_EQ(s->shape, eShape::Cone);
    EXPECT_FLOAT_EQ(s->colour.a, 128.0f / 255.0f);
    EXPECT_EQ(s->target.get(), root->Find("A"));
    EXPECT_EQ(s->peer.get(), s);
    ASSERT_EQ(s->keys.size(), 1u);
    EXPECT_EQ(s->keys[0].marker.get(), root->Find("A"));
    EXPECT_EQ(s->awakeSawPeer, 1);
}

}  // namespace
