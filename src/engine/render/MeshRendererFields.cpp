/*
 * Binds template keys to MeshRenderer members. Plain values go straight into members, while the
 * mesh name and the material list pass through setters that build objects from them. Material
 * entries arrive as simple value structs, and the setter turns each one into a newly allocated
 * Material.
 */
#include "engine/render/MeshRendererFields.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

struct MaterialFields {
    std::string name = "Material";
    std::string shader = shaders::kToon;
    Vec4 color{1.0f};
    int renderQueue = 2000;
};

}  // namespace

void RegisterMeshRendererFields() {
    ComponentRegistry::RegisterStruct<MaterialFields>([](Fields<MaterialFields>& f) {
        f.Field("name", &MaterialFields::name);
        f.Field("shader", &MaterialFields::shader);
        f.Field("color", &MaterialFields::color);
        f.Field("renderQueue", &MaterialFields::renderQueue);
    });
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer", [](Fields<MeshRenderer>& f) {
        f.Setter<std::string>("mesh", [](MeshRenderer& r, const std::string& name) {
            PrimitiveType type;
            // An unknown name is logged and the renderer keeps the mesh it had. The type has no
            // value until parsing succeeds, so it is read only inside this branch.
            if (ParsePrimitive(name, type)) {
                r.mesh = Mesh::Primitive(type);
            } else {
                Log::Warning("MeshRenderer: unknown primitive mesh '", name, "'");
            }
        });
        f.Setter<std::vector<MaterialFields>>(
            "materials", [](MeshRenderer& r, const std::vector<MaterialFields>& list) {
                // The list replaces the current materials instead of adding to them, so an empty
                // list leaves the renderer with none. Order is kept from the template.
                r.materials.clear();
                for (const MaterialFields& m : list) {
                    auto material = std::make_shared<Material>(m.name, m.shader);
                    material->setColor(m.color);
                    material->renderQueue = m.renderQueue;
                    r.materials.push_back(std::move(material));
                }
            });
        f.Field("castShadows", &MeshRenderer::castShadows);
        f.Field("receiveShadows", &MeshRenderer::receiveShadows);
        f.Field("sortingOrder", &MeshRenderer::sortingOrder);
    });
}

}  // namespace engine
