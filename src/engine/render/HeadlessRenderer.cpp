/*
 * Draws the world on the CPU and saves the result as a PNG. SaveScreenshot sizes an image to the
 * screen and hands it to DrawWorldOnCpu, which paints into one shared Frame of colour and depth
 * and converts that to bytes at the end. Each camera that reaches the screen clears its view,
 * draws its meshes and then its own canvases; the remaining canvases come last. Meshes and
 * canvases both go through Raster, which passes covered pixels to a shading lambda. Order matters:
 * meshes test depth, but canvases simply cover what was drawn before them.
 */
#include "engine/render/HeadlessRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// A small software rasteriser, good enough to see what is where.
struct Frame {
    int width, height;
    std::vector<Color> color;
    // Must stay declared after color: the constructor takes its size from color.size(), and
    // members are initialised in declaration order. 1 is the far end of the range.
    std::vector<float> depth;

    Frame(int w, int h) : width(w), height(h), color(static_cast<size_t>(w) * h), depth(color.size(), 1.0f) {}
    // Mixes by the alpha of c and leaves the pixel opaque: white at alpha 0.25 over black gives
    // 0.25 grey. There is no bounds check, so x and y must lie inside the frame, which Raster
    // ensures by limiting its loops.
    void Blend(int x, int y, const Color& c) {
        Color& d = color[static_cast<size_t>(y) * width + x];
        d = Color(Vec3(c) * c.a + Vec3(d) * (1.0f - c.a), 1.0f);
    }
};

// Calls `shade(x, y, b0, b1, b2)` for every pixel centre inside the screen-space triangle.
template <typename Shade>
void Raster(const Frame& frame, const Vec2& a, const Vec2& b, const Vec2& c, const Rect* clip, Shade shade) {
    // Twice the signed area; the sign depends on the winding. A triangle with almost no area is
    // dropped because the weights below divide by this value.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::abs(area) < 1e-8f) return;
    float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    // The clip narrows the box that is scanned; the pixels inside it are still tested against the
    // triangle.
    if (clip) {
        x0 = std::max(x0, clip->x);
        y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->width);
        y1 = std::min(y1, clip->y + clip->height);
    }
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
              ix1 = std::min(frame.width - 1, static_cast<int>(std::ceil(x1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0))),
              iy1 = std::min(frame.height - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const Vec2 p(x + 0.5f, y + 0.5f);
            // Weights of corners b and c. Dividing by the signed area makes them positive inside
            // for either winding. With a (0,0), b (10,0), c (0,10) and p (2.5,3.5), area is 100,
            // b1 is 0.25, b2 is 0.35 and b0 is 0.4.
            const float b1 = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
            const float b2 = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
            const float b0 = 1.0f - b1 - b2;
            if (b0 < 0.0f || b1 < 0.0f || b2 < 0.0f) continue;
            shade(x, y, b0, b1, b2);
        }
}

// Fills the view, given in frame pixels, with a vertical gradient and resets its depth, so it
// doubles as the clear before meshes are drawn. Without a sky in the world, a default-constructed
// one supplies the colours.
void DrawSky(World& world, Frame& frame, const Rect& view) {
    const SkyGradient* sky = SkyGradient::main(world);
    const SkyGradient fallback;
    const Color top = sky ? sky->topColor : fallback.topColor;
    const Color bottom = sky ? sky->bottomColor : fallback.bottomColor;
    for (int y = std::max(0, static_cast<int>(view.y));
         y < std::min(frame.height, static_cast<int>(view.y + view.height)); ++y) {
        float t = std::clamp((y + 0.5f - view.y) / view.height, 0.0f, 1.0f);
        // Smoothstep flattens the gradient near both ends: a t of 0.25 becomes 0.156, while 0.5
        // stays 0.5.
        t = t * t * (3.0f - 2.0f * t);
        const Color c = glm::mix(bottom, top, t);
        for (int x = std::max(0, static_cast<int>(view.x));
             x < std::min(frame.width, static_cast<int>(view.x + view.width)); ++x) {
            frame.color[static_cast<size_t>(y) * frame.width + x] = Color(Vec3(c), 1.0f);
            frame.depth[static_cast<size_t>(y) * frame.width + x] = 1.0f;
        }
    }
}

// Projects each visible mesh to frame pixels and shades it there. A mesh is drawn in full once for
// every material it carries, so several materials layer over each other.
void DrawMeshes(World& world, Frame& frame, const Camera& camera) {
    const Light* light = Light::main(world);
    const Light defaults;
    const Vec3 toLight = light ? -light->direction() : glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
    const Color lightColor = (light ? light->color : defaults.color) * (light ? light->intensity : 1.0f);
    const Color shadowColor = light ? light->shadowColor : defaults.shadowColor;
    const Mat4 viewProjection = camera.viewProjectionMatrix();
    const Rect view = camera.pixelRect();
    // Camera rectangles are in pixels of the camera's target, while Raster works in frame pixels;
    // this converts between them when the sizes differ.
    const Vec2 scale(frame.width / static_cast<float>(camera.targetWidth()),
                     frame.height / static_cast<float>(camera.targetHeight()));
    // The camera's scissor inside its viewport, in the frame's pixels.
    Rect cut;
    const Rect* clip = nullptr;
    if (camera.scissor) {
        const Vec2 lo = glm::max(camera.scissor->min(), view.min()) * scale;
        const Vec2 hi = glm::min(camera.scissor->max(), view.max()) * scale;
        // If scissor and viewport do not overlap, hi falls below lo; the size is held at zero
        // instead of going negative.
        cut = Rect{lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
        clip = &cut;
    }
    // Opaque materials go first and fill the depth buffer, so that transparent ones in the second
    // pass are hidden behind them and blend over finished colours.
    for (int pass = 0; pass < 2; ++pass) {
        for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
            if (!r->isActiveAndEnabled() || !r->mesh || !camera.Sees(r->sceneObject().layer())) continue;
            const Mat4 model = r->transform().localToWorldMatrix();
            // The inverse transpose keeps normals perpendicular to the surface when the model is
            // scaled unevenly.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
            for (const auto& material : r->materials) {
                if (!material || material->transparent() != (pass == 1)) continue;
                const Mesh& mesh = *r->mesh;
                const Color base = material->color();
                const auto texture = material->mainTexture();
                const bool unlit = material->shader == shaders::kUnlit;
                if (material->shader == "Rim") continue;
                for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                    Vec2 p[3];
                    float z[3];
                    bool behind = false;
                    const Vertex* v[3];
                    for (int i = 0; i < 3; ++i) {
                        v[i] = &mesh.vertices[mesh.indices[t + i]];
                        // This is the corner in clip space; it hides the scissor pointer of the
                        // same name only within this loop, and Raster below gets the scissor.
                        const Vec4 clip = viewProjection * model * Vec4(v[i]->position, 1.0f);
                        // One corner at or behind the eye drops the whole triangle, since dividing
                        // by a zero or negative w gives no usable screen position.
                        if (clip.w <= 1e-4f) behind = true;
                        const Vec3 ndc = Vec3(clip) / clip.w;
                        p[i] = Vec2((view.x + (ndc.x * 0.5f + 0.5f) * view.width) * scale.x,
                                    (view.y + (ndc.y * 0.5f + 0.5f) * view.height) * scale.y);
                        // Maps depth from -1..1 to 0..1, the range the depth buffer holds.
                        z[i] = ndc.z * 0.5f + 0.5f;
                    }
                    if (behind) continue;
                    // Front faces wind clockwise on screen.
                    const float winding =
                        (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
                    // With y pointing up, clockwise corners give a negative winding: (0,0), (0,1),
                    // (1,0) gives -1, a front face.
                    if (material->cull == CullMode::Back && winding > 0.0f) continue;
                    if (material->cull == CullMode::Front && winding < 0.0f) continue;
                    const Vec3 n[3] = {normalMatrix * v[0]->normal, normalMatrix * v[1]->normal,
                                       normalMatrix * v[2]->normal};
                    Raster(frame, p[0], p[1], p[2], clip, [&](int x, int y, float b0, float b1, float b2) {
                        const float depth = z[0] * b0 + z[1] * b1 + z[2] * b2;
                        float& stored = frame.depth[static_cast<size_t>(y) * frame.width + x];
                        // Below 0 is in front of the near plane. As the buffer never holds more
                        // than 1, the second test also rejects what lies past the far plane. Equal
                        // depth passes, so a later material can draw over an earlier one on the
                        // same mesh.
                        if (depth < 0.0f || depth > stored + 1e-6f) return;
                        Color lit(1.0f);
                        if (!unlit) {
                            // The tiny offset keeps normalize from dividing by zero when the
                            // blended normal is a zero vector.
                            const float ndl = glm::dot(
                                glm::normalize(n[0] * b0 + n[1] * b1 + n[2] * b2 + Vec3(1e-9f)), toLight);
                            // Light falls in three flat bands: facing away gets the shadow colour,
                            // a grazing angle such as 0.3 gets 62% light and 38% shadow colour,
                            // and 0.45 or more gets full light.
                            const float level = ndl < 0.0f ? 0.0f : ndl < 0.45f ? 0.62f : 1.0f;
                            lit = Color(glm::mix(Vec3(shadowColor), Vec3(lightColor), level), 1.0f);
                        }
                        Color c = base * lit;
                        if (texture) c *= texture->Sample(v[0]->uv * b0 + v[1]->uv * b1 + v[2]->uv * b2);
                        // Only the opaque pass writes depth, so transparent surfaces do not hide
                        // one another.
                        if (pass == 0) {
                            stored = depth;
                            frame.color[static_cast<size_t>(y) * frame.width + x] = Color(Vec3(c), 1.0f);
                        } else {
                            frame.Blend(x, y, c);
                        }
                    });
                }
            }
        }
    }
}

// Signed distance from p to a rounded rectangle centred on the origin, negative inside. With half
// (50,20) and r 5, the centre gives -20 and the point (53,0) gives 3.
float RoundBox(Vec2 p, Vec2 half, float r) {
    const Vec2 q = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Gathers the canvas's nodes, lets each graphic add to one shared mesh, then draws the commands in
// order. Positions are in screen units and scaled to the frame. Mode, param and shape are read
// from the first corner only, so they must be the same across a triangle.
void DrawCanvas(const Canvas& canvas, Frame& frame, const Vec2& screen) {
    std::vector<UiNode> nodes;
    CollectCanvas(canvas, nodes);
    UiMesh mesh;
    for (const UiNode& node : nodes) node.graphic->Populate(mesh, node);
    const Vec2 scale(frame.width / screen.x, frame.height / screen.y);
    for (const UiDrawCommand& command : mesh.commands) {
        const Texture* texture = command.texture ? command.texture : Texture::white().get();
        Rect clip = command.clip;
        clip = {clip.x * scale.x, clip.y * scale.y, clip.width * scale.x, clip.height * scale.y};
        for (uint32_t i = command.firstIndex; i + 2 < command.firstIndex + command.indexCount; i += 3) {
            const UiVertex* v[3] = {&mesh.vertices[mesh.indices[i]], &mesh.vertices[mesh.indices[i + 1]],
                                    &mesh.vertices[mesh.indices[i + 2]]};
            Raster(frame, v[0]->position * scale, v[1]->position * scale, v[2]->position * scale,
                   command.clipped ? &clip : nullptr, [&](int x, int y, float b0, float b1, float b2) {
                       const Vec2 uv = v[0]->uv * b0 + v[1]->uv * b1 + v[2]->uv * b2;
                       Color c = v[0]->color * b0 + v[1]->color * b1 + v[2]->color * b2;
                       if (v[0]->mode == UiMesh::kText) {
                           // The alpha channel is read as a distance field with the glyph's
                           // outline at 0.5; a larger param moves the edge outwards and thickens
                           // the text. Coverage ramps over 0.08: with param 0, 0.46 is clear, 0.5
                           // is half and 0.54 is solid.
                           const float d = texture->Sample(uv).a;
                           const float edge = 0.5f - v[0]->param;
                           c.a *= std::clamp((d - edge) / 0.08f + 0.5f, 0.0f, 1.0f);
                       } else {
                           c *= texture->Sample(uv);
                           if (v[0]->mode == UiMesh::kRounded) {
                               const Vec4 shape = v[0]->shape;
                               const Vec2 local = v[0]->local * b0 + v[1]->local * b1 + v[2]->local * b2;
                               const float d = RoundBox(local, Vec2(shape), shape.z);
                               // Fades the outline over one local unit, half covered exactly on
                               // the edge.
                               c.a *= std::clamp(0.5f - d, 0.0f, 1.0f);
                               // Capped at half the height, so the face below keeps a positive
                               // height.
                               const float lip = std::min(shape.w, shape.y);
                               if (lip > 0.0f) {
                                   // The face keeps the top edge but ends lip units above the
                                   // bottom, and what is left becomes a darker strip. With half
                                   // height 20 and lip 6, the face has half height 17 around y 3,
                                   // spanning -14 to 20.
                                   const Vec2 faceHalf(shape.x, shape.y - lip * 0.5f);
                                   const float f = RoundBox(local - Vec2(0.0f, lip * 0.5f), faceHalf,
                                                            std::min(shape.z, faceHalf.y));
                                   const float face = std::clamp(0.5f - f, 0.0f, 1.0f);
                                   c = Color(glm::mix(Vec3(c) * Vec3(0.74f, 0.72f, 0.80f), Vec3(c), face),
                                             c.a);
                               }
                           }
                       }
                       if (c.a > 0.0f) frame.Blend(x, y, c);
                   });
        }
    }
}

}  // namespace

// Overwrites the whole target, at whatever size it has; the picture is scaled from the screen size
// to fit. The pixel store must hold four bytes per pixel.
void DrawWorldOnCpu(World& world, Texture& target) {
    Frame frame(target.width(), target.height());
    // At least 1, because the scaling below divides by these.
    const Vec2 screen(static_cast<float>(std::max(1, world.input().screenWidth())),
                      static_cast<float>(std::max(1, world.input().screenHeight())));
    const Rect full{0.0f, 0.0f, static_cast<float>(frame.width), static_cast<float>(frame.height)};
    const std::vector<Camera*> cameras = Camera::AllCameras(world);
    const std::vector<Canvas*> canvases = Canvas::Sorted(world);
    bool screenCamera = false;
    for (Camera* c : cameras) screenCamera = screenCamera || !c->targetTexture;
    // With no camera drawing to the screen nothing else would clear the frame, so the sky fills it
    // behind the canvases.
    if (!screenCamera) DrawSky(world, frame, full);
    for (Camera* camera : cameras) {
        if (camera->targetTexture) continue;  // only what reaches the screen
        const Rect r = camera->pixelRect();
        const Rect view{r.x * frame.width / screen.x, r.y * frame.height / screen.y,
                        r.width * frame.width / screen.x, r.height * frame.height / screen.y};
        switch (camera->clearFlags) {
            case CameraClearFlags::Sky:
                DrawSky(world, frame, view);
                break;
            case CameraClearFlags::SolidColor:
                for (int y = std::max(0, static_cast<int>(view.y));
                     y < std::min(frame.height, static_cast<int>(view.y + view.height)); ++y)
                    for (int x = std::max(0, static_cast<int>(view.x));
                         x < std::min(frame.width, static_cast<int>(view.x + view.width)); ++x) {
                        frame.color[static_cast<size_t>(y) * frame.width + x] =
                            Color(Vec3(camera->backgroundColor), 1.0f);
                        frame.depth[static_cast<size_t>(y) * frame.width + x] = 1.0f;
                    }
                break;
            case CameraClearFlags::Depth:
                // Colours stay, so this camera's meshes draw over everything earlier cameras left.
                std::fill(frame.depth.begin(), frame.depth.end(), 1.0f);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        DrawMeshes(world, frame, *camera);
        // Drawn straight after their camera's meshes, so that a later camera can cover them. The
        // root decides the mode and camera, but the layer tested is the canvas's own.
        for (Canvas* canvas : canvases) {
            const Canvas* root = canvas->rootCanvas();
            if (root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera.get() == camera &&
                camera->Sees(canvas->sceneObject().layer()))
                DrawCanvas(*canvas, frame, screen);
        }
    }
    for (Canvas* canvas : canvases) {
        const Canvas* root = canvas->rootCanvas();
        // Canvases tied to a camera had their turn above. If that camera was skipped or does not
        // see their layer, they are not drawn at all; those in camera mode without a camera are
        // drawn here like overlays.
        if (root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera) continue;
        DrawCanvas(*canvas, frame, screen);
    }
    uint8_t* out = target.mutablePixels();
    // Clamps before rounding so bright values do not wrap around in a byte: 1.3 becomes 255 and
    // 0.5 becomes 128. Alpha is written as opaque.
    for (size_t i = 0; i < frame.color.size(); ++i)
        for (int k = 0; k < 4; ++k)
            out[i * 4 + k] = static_cast<uint8_t>(
                std::lround(std::clamp(k == 3 ? 1.0f : frame.color[i][k], 0.0f, 1.0f) * 255.0f));
}

// Draws the world afresh on each call, so the image shows its state at that moment. Returns false,
// with a log entry, when there is no world yet or the file cannot be written.
bool HeadlessRenderer::SaveScreenshot(const std::string& path) {
    if (!world_) {
        Log::Error("screenshot: no frame has been drawn yet");
        return false;
    }
    Texture image(std::max(1, world_->input().screenWidth()), std::max(1, world_->input().screenHeight()));
    DrawWorldOnCpu(*world_, image);
    std::string error;
    // Our rows run bottom-up.
    if (WritePngFile(path, image.width(), image.height(), image.pixels(), true, error)) return true;
    Log::Error("screenshot: ", error);
    return false;
}

}  // namespace engine
