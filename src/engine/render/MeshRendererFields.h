#pragma once

namespace engine {

// Template fields of MeshRenderer:
//   "mesh": a primitive name ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Disc", "Quad")
//   "materials": [ { "name": "skin", "shader": "Toon", "color": "#FF5A7A", "renderQueue": 2000 }, ... ]
//   "castShadows", "receiveShadows", "sortingOrder"
// Every copy of a template gets materials of its own, so tinting one body
// leaves the others alone.
void RegisterMeshRendererFields();

}  // namespace engine
