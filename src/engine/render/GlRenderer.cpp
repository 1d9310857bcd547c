/*
 * Draws a world with OpenGL: toon, unlit and rim-lit meshes, sky, sprites, particles and UI.
 * Render sizes an offscreen frame, builds the overlay canvases, draws the cameras, lays the
 * overlays on top and copies the result to the window, doing less when just overlay UI is up and
 * little changed. GPU copies of meshes and textures are made when first drawn and refreshed by
 * comparing versions. State remembers the mesh program in use, so code that switches to another
 * program must reset that. The GL context has to be current from construction to destruction.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/ViewVolume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Both rectangles hold an offset in xy and a scale in zw: with (0.5, 0, 0.5, 1) a mesh coordinate
// of 0..1 lands on the right half of the texture. The normal leaves here at whatever length the
// matrix gives it; the fragment shader normalises it.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvRect;
uniform vec4 uDecalRect;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec2 vDecalUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    vDecalUv = uDecalRect.xy + aUv * uDecalRect.zw;
    gl_Position = uViewProjection * world;
}
)";

// Cartoon ramp: faces towards the light are fully lit, the rest steps down
// through a middle band into a tinted shade; a thin rim keeps silhouettes
// readable against a bright sky. The paint decal goes over the body colour.
// Built in variants (see MeshVariantSource): MESH_MODE 0 toon, 1 unlit, 2 rim glow; HAS_DECAL and
// HAS_MAIN_TEX 0 or 1. A software rasteriser runs every branch of a shader for every pixel, so
// each variant carries only its own path.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec2 vDecalUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uDecalTex;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uShadowColor;
uniform int uBands;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
#if HAS_MAIN_TEX
    vec4 base = uColor * texture(uMainTex, vUv);
#else
    vec4 base = uColor;
#endif
    float cream = 0.0;
#if HAS_DECAL
    // The paint's colour is premultiplied and its coverage soft: the edge is cut at half
    // coverage, a screen pixel wide, so cream is opaque and smooth-edged at any size.
    vec4 decal = texture(uDecalTex, vDecalUv);
    cream = clamp((decal.a - 0.5) / max(fwidth(decal.a), 1e-3) + 0.5, 0.0, 1.0);
    base.rgb = mix(base.rgb, decal.rgb / max(decal.a, 1.0 / 255.0), cream);
#endif
#if MESH_MODE == 1
    fragColor = base;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorld);
    float facing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = facing * facing * sqrt(facing);  // facing to the power 2.5
#if MESH_MODE == 2
    fragColor = vec4(uColor.rgb, uColor.a * smoothstep(0.25, 0.9, rim));
#else
    float ndl = dot(n, uToLight);
    float w = max(fwidth(ndl), 1e-4) * 1.2;
    float lit = smoothstep(-w, w, ndl);
    float level;
    if (uBands >= 3) {
        float top = smoothstep(0.45 - w, 0.45 + w, ndl);
        level = mix(0.0, mix(0.62, 1.0, top), lit);
    } else {
        level = lit;
    }
    // Cream is pale and thick: it takes less of the shade than the body under it.
    level = mix(level, 1.0, 0.4 * cream);
    vec3 light = mix(uShadowColor, uLightColor, level);
    vec3 color = base.rgb * light + vec3(rim * 0.18 * lit);
    // Cream is wet: a crisp highlight where the light glances off it towards the eye.
    float gloss = dot(n, normalize(uToLight + v));
    color += vec3(0.3) * cream * lit * smoothstep(0.9 - w, 0.9 + w, gloss);
    fragColor = vec4(color, base.a);
#endif
#endif
}
)";

// One oversized triangle made from the vertex number alone, with no buffer: vertices 0, 1 and 2
// land on (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport. With z equal to w it
// lies exactly on the far plane, which DrawSky's depth-tested path depends on.
const char* kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y * 0.5;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, clamp(vHeight, 0.0, 1.0));
    fragColor = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

// The mode travels as a float beside its parameter; adding 0.5 before the cast rounds it to the
// nearest whole number, and flat keeps it from being blended across the triangle.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec2 aModeParam;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vLocal;
flat out int vMode;
out float vParam;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vLocal = aLocal;
    vMode = int(aModeParam.x + 0.5);
    vParam = aModeParam.y;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Text is a distance field (edge at 0.5; outlines push the edge out). Panels
// are rounded boxes whose lower lip is drawn a shade darker, so buttons read
// as something to press.
// UI_MODE is the vertex's mode for batches that mix modes, or one mode's constant, which leaves
// that mode's path alone in the program.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vLocal;
flat in int vMode;
in float vParam;
uniform sampler2D uTexture;
out vec4 fragColor;
float roundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int mode = UI_MODE;
    if (mode == 1) {
        float d = texture(uTexture, vUv).a;
        float w = max(fwidth(d), 1e-4) * 0.7;
        float edge = 0.5 - vParam;
        float a = smoothstep(edge - w, edge + w, d);
        fragColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    vec4 c = vColor * texture(uTexture, vUv);
    if (mode == 2) {
        vec2 halfSize = vShape.xy;
        float r = vShape.z;
        float lip = min(vShape.w, halfSize.y);
        float d = roundBox(vLocal, halfSize, r);
        float aa = max(fwidth(d), 1e-3);
        float inside = 1.0 - smoothstep(-aa, aa, d);
        if (lip > 0.0) {
            // The face sits on top of the lip: the same box, raised and shortened.
            vec2 faceHalfSize = vec2(halfSize.x, halfSize.y - lip * 0.5);
            float f = roundBox(vLocal - vec2(0.0, lip * 0.5), faceHalfSize, min(r, faceHalfSize.y));
            float face = 1.0 - smoothstep(-aa, aa, f);
            c.rgb = mix(c.rgb * vec3(0.74, 0.72, 0.80), c.rgb, face);
        }
        c.a *= inside;
    }
    fragColor = c;
}
)";

// Gives 0 when the source does not compile, after logging the driver's message as far as it fits
// the buffer. The failed shader is deleted here, so a caller has something to free just when the
// result is not 0.
GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    // The version line and precisions of this GL come first (see GlApi.h).
    const char* sources[] = {kShaderHeader, source};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("renderer: shader does not compile: ", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages before testing either, so one run logs the errors of both. The caller owns
// the program it gets; 0 means there is none and nothing is left to free.
GLuint Link(const char* vertex, const char* fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps a deleted shader alive while it is attached, so these two go when the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("renderer: shaders do not link: ", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The defines go ahead of the body, and Compile then puts the version header ahead of both, since
// GLSL wants #version before any other statement.
std::string WithDefines(const std::string& defines, const char* body) {
    return defines + body;
}

// The weak pointer lets the mesh die while its buffers are still cached; Render clears such
// entries from time to time. Version 0 stands for nothing uploaded, so a mesh's own version has to
// be something else.
struct GpuMesh {
    std::weak_ptr<Mesh> mesh;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
};

}  // namespace

// The GL side of a texture: the texture object, and for render textures the
// framebuffer that draws into it.
class GlTexture : public GpuTexture {
public:
    // Holds plain pointers both ways: to the state that lists this object and to the texture that
    // refers to it. Forget clears both, after which the object is fit just for deletion.
    GlTexture(GlRenderer::State& owner, Texture& texture) : owner_(&owner), texture_(&texture) {}
    void Download(Texture& texture) override;
    void Release() override;
    void Forget();  // the renderer goes first: free the GL objects, unlink the texture

    GlRenderer::State* owner_;
    Texture* texture_;
    GLuint id = 0;
    GLuint fbo = 0;
    GLuint depth = 0;
    // The texture version that the GL pixels match. Prepare uploads when it differs, and Download
    // sets it after reading back.
    uint64_t uploaded = 0;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
};

// What the renderer keeps from frame to frame: programs, buffers, caches and the offscreen frame.
// Until Init sets ok, Render does nothing.
struct GlRenderer::State {
    DrawableSize drawableSize;
    bool ok = false;
    // The mesh program's variants, built when first drawn with: [mode][decal][main texture].
    struct MeshProgram {
        GLuint id = 0;
        // Remembers a variant that did not link, so it is not compiled and logged again at each
        // draw.
        bool failed = false;
        uint64_t sceneStamp = 0;  // the scene pass whose uniforms it holds
        GLint uModel = -1, uViewProjection = -1, uNormalMatrix = -1, uColor = -1, uMainTex = -1,
              uDecalTex = -1, uToLight = -1, uLightColor = -1, uShadowColor = -1, uBands = -1,
              uCameraPosition = -1, uUvRect = -1, uDecalRect = -1;
    };
    // Twelve slots, three modes by two by two; a toon mesh with paint and no main texture uses
    // [0][1][0].
    MeshProgram meshPrograms[3][2][2];
    // Null means that some other program may be in use. DrawSky and DrawUiMesh set it to null
    // because they call glUseProgram themselves; without that, UseMesh would skip its own call and
    // draw with the wrong program.
    MeshProgram* currentMesh = nullptr;  // the variant in use
    // What every variant is given once per scene pass.
    struct SceneUniforms {
        Mat4 viewProjection{1.0f};
        Vec3 toLight{0.0f}, cameraPosition{0.0f};
        Color lightColor, shadowColor;
        int bands = 3;
    } scene;
    // Goes up once for each DrawScene. A variant whose own stamp differs still holds an earlier
    // pass's camera and light, and UseMesh then sends the new ones.
    uint64_t sceneStamp = 0;
    GLuint skyProgram = 0;
    // The UI program for batches of mixed modes, and one for each mode.
    GLuint uiPrograms[4] = {0, 0, 0, 0};
    bool mixedUiFailed = false;
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes, as the sky's does not.
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    // The frame the cameras draw into. Multisampled on a GPU, it is resolved into a plain frame
    // that the window and screenshots copy; otherwise the window and screenshots copy it directly.
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    // wantedSamples is what to ask for, samples what the current frame really has after the
    // driver's limit and the fallback in EnsureFrame.
    int frameWidth = 0, frameHeight = 0, samples = 0, wantedSamples = 4;
    bool frameDrawn = false;
    // Whether the window shows the finished frame: a frame in which nothing changed is then
    // neither copied to it nor presented (a still screen costs a software driver almost nothing).
    bool windowCurrent = false;
    bool windowChanged = true;
    // Keyed by address, which a later mesh may reuse; Upload tells the two apart by the weak
    // pointer in the entry.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // The live GL sides of textures. One leaves the set through its own Release, and Shutdown
    // deletes those that remain.
    std::unordered_set<GlTexture*> textures;
    UiMesh uiMesh;
    std::vector<UiMesh> overlayMeshes;  // one per screen-overlay canvas, built before the world is drawn
    // A frame of overlay UI alone (the world hidden under a menu's backdrop) as last drawn, with the
    // versions of its textures: the next such frame draws again only the pixels that differ.
    struct UiFrame {
        // Cleared when a texture is released and when a frame holds more than overlay UI; the next
        // UI-only frame is then drawn whole.
        bool valid = false;
        int width = 0, height = 0;
        std::vector<UiMesh> meshes;
        std::vector<uint64_t> textureVersions;
    } lastUiFrame;
    // While set, everything the UI draws stays inside this pixel box (x, y, width, height).
    bool uiScissor = false;
    GLint uiBox[4] = {0, 0, 0, 0};
    std::vector<UiNode> uiNodes;
    std::vector<ParticleQuad> particleQuads;

    void Init();
    // Makes the variant current (building it on first use) with this scene pass's uniforms; null
    // when it does not build.
    MeshProgram* UseMesh(int mode, bool decal, bool mainTexture);
    GLuint UiProgram(float mode);
    void Shutdown();
    void EnsureFrame(int width, int height);
    // The single-sampled copy of the last frame.
    GLuint finishedFrame() const { return resolveFbo ? resolveFbo : frameFbo; }
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    GlTexture* Bind(const Texture* texture, int unit);
    GlTexture* Prepare(Texture& texture);
    void RenderCamera(World& world, Camera& camera, const std::vector<Canvas*>& canvases, Vec2 screen);
    // With `sky`, the sky goes in after the opaque meshes, where they left the far depth: a
    // software rasteriser then shades each covered pixel once.
    void DrawScene(World& world, const Camera& camera, bool sky, float viewportHeight);
    void DrawParticles(World& world, const Camera& camera);
    // Over the whole viewport; with `depthTested`, only where the depth is still the far plane's.
    void DrawSky(World& world, bool depthTested = false);
    void DrawSprites(World& world, const Camera& camera);
    void BuildCanvas(const Canvas& canvas, UiMesh& mesh);
    // Against the last UI-only frame: false when the frame must be drawn whole; else true with the
    // pixel box holding every triangle that moved or changed (empty when nothing did).
    bool ChangedUiBox(size_t overlayCount, Vec2 toPixels, int width, int height, GLint box[4]) const;
    void KeepUiFrame(size_t overlayCount, int width, int height);
    void DrawCanvas(const Canvas& canvas, Vec2 screen, Vec2 viewportOrigin, Vec2 viewportSize);
    void DrawUiMesh(const UiMesh& mesh, Vec2 screen, Vec2 viewportOrigin, Vec2 viewportSize);
};

// Reads a render texture's pixels back into its CPU copy. Without a framebuffer no camera has
// drawn into it, so the CPU copy is left as it is.
void GlTexture::Download(Texture& texture) {
    if (!fbo) return;
    std::vector<uint8_t>& pixels = texture.rawPixels();
    pixels.resize(static_cast<size_t>(texture.width()) * texture.height() * 4);
    // The framebuffer in use is noted and bound again afterwards, so this can be called in the
    // middle of other drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The pixels just read are the ones on the GPU, so they are marked as uploaded and Prepare
    // does not send them straight back.
    uploaded = texture.version();
}

// Ends with deleting the object, so nothing may touch it after this call. It leaves the owner's
// set first, or Shutdown would delete it a second time.
void GlTexture::Release() {
    if (owner_) owner_->textures.erase(this);
    // A texture that goes may come back at the same address: the UI drawn with it is drawn anew.
    if (owner_) owner_->lastUiFrame.valid = false;
    Forget();
    delete this;
}

// Does not take the object out of the owner's set: Shutdown calls this while walking that set, and
// erasing there would break the loop.
void GlTexture::Forget() {
    if (id) glDeleteTextures(1, &id);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
    id = fbo = depth = 0;
    if (texture_) texture_->AttachGpu(nullptr);
    texture_ = nullptr;
    owner_ = nullptr;
}

// Checks the GL version, picks the sample count, builds the programs that must exist and describes
// the UI vertex layout. An early return leaves ok false; whatever was made by then is freed by
// Shutdown.
void GlRenderer::State::Init() {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Compares versions as two digits: 3.2 gives 32 and is refused where 33 is needed, while 4.1
    // gives 41 and passes.
    if (major * 10 + minor < kGlVersion) {
        Log::Error("renderer: ", kGlName, " is needed, the context offers ", major, ".", minor);
        return;
    }
    // A software rasteriser pays for every sample on the CPU, four times over at phone resolution;
    // the UI smooths its own edges, so it draws single-sampled there.
    const std::string rendererName = GlRendererName();
    // Zero samples also means that EnsureFrame makes no resolve frame and the window copies
    // straight from the drawn one.
    if (IsSoftwareRenderer(rendererName)) wantedSamples = 0;
    Log::Info("renderer: ", rendererName, wantedSamples ? ", 4x multisampled" : ", single-sampled");
    skyProgram = Link(kSkyVertex, kSkyFragment);
    const char* uiVertex = kUiVertex;
    // The program for batches of mixed modes waits until a batch needs it: most screens never do.
    for (int mode = 0; mode < 3; ++mode)
        uiPrograms[mode + 1] = Link(
            uiVertex, WithDefines("#define UI_MODE " + std::to_string(mode) + "\n", kUiFragment).c_str());
    // The plain toon variant must build: every scene draws with it.
    if (!skyProgram || !uiPrograms[1] || !uiPrograms[2] || !uiPrograms[3] ||
        !UseMesh(0, false, false))
        return;

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    // The element buffer binding is stored in the vertex array, and each glVertexAttribPointer
    // call takes the array buffer bound at that moment, so the array and both buffers must be
    // bound before the attributes are described.
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(5);
    // Reads two floats from the offset of mode, the second being the mode's parameter, so those
    // two members must stay next to each other in UiVertex.
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, mode)));
    glBindVertexArray(0);
    ok = true;
}

// Textures and meshes may outlive the renderer. Forget cuts each texture's link back to it, and
// the mesh entries hold weak pointers, so dropping them leaves the meshes themselves alone.
void GlRenderer::State::Shutdown() {
    for (GlTexture* t : textures) {
        t->Forget();
        delete t;
    }
    textures.clear();
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
    if (frameColor) glDeleteRenderbuffers(1, &frameColor);
    if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    if (uiVbo) glDeleteBuffers(1, &uiVbo);
    if (uiIbo) glDeleteBuffers(1, &uiIbo);
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    for (auto& byMode : meshPrograms)
        for (auto& byDecal : byMode)
            for (MeshProgram& p : byDecal)
                if (p.id) glDeleteProgram(p.id);
    if (skyProgram) glDeleteProgram(skyProgram);
    for (GLuint p : uiPrograms)
        if (p) glDeleteProgram(p);
}

// Keeps the frame while the size stays the same. A new size throws away the renderbuffers and
// makes new ones with undefined content.
void GlRenderer::State::EnsureFrame(int width, int height) {
    if (width == frameWidth && height == frameHeight && frameFbo) return;
    if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
    if (frameColor) glDeleteRenderbuffers(1, &frameColor);
    if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    // These two are made again just when there are samples, and finishedFrame picks by resolveFbo,
    // so a stale name must not stay behind.
    resolveFbo = resolveColor = 0;
    frameWidth = width;
    frameHeight = height;
    // The new frame holds no picture yet: this keeps SaveScreenshot from reading it and
    // ChangedUiBox from redrawing just a part of it.
    frameDrawn = false;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver's limit caps the wish: 4 wanted with a limit of 2 gives 2, and 0 wanted stays 0.
    samples = std::min(wantedSamples, std::max(0, maxSamples));

    glGenFramebuffers(1, &frameFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glGenRenderbuffers(1, &frameColor);
    glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
    // With 0 samples this call is the same as plain storage, so one path serves both cases. Colour
    // and depth must have the same sample count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
    glGenRenderbuffers(1, &frameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("renderer: no multisampled frame (", samples, " samples); drawing without");
        // Set before the resolve block below, which must not run for a plain frame. The
        // renderbuffers stay attached and just get new storage.
        samples = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }

    // glReadPixels cannot read a multisampled framebuffer, so a plain colour frame takes the
    // resolved picture. It needs no depth, because nothing is drawn into it, only copied.
    if (samples > 0) {
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glGenRenderbuffers(1, &resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives null for a missing or empty mesh, and callers then skip the draw. The pointer stays good
// while other meshes are added, since the map does not move its elements, but not past the
// clean-up at the end of Render.
GpuMesh* GlRenderer::State::Upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    GpuMesh& g = meshes[mesh.get()];
    if (g.mesh.lock() != mesh) g.version = 0;  // a new mesh at an old address
    if (g.version == mesh->version()) return &g;
    // An entry that already has its objects is refilled in place, whether its mesh changed or
    // another mesh took over the address.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.mesh = mesh;
    g.version = mesh->version();
    g.count = static_cast<GLsizei>(mesh->indices.size());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    return &g;
}

// Makes sure that the texture exists on the GPU with current pixels and sampling settings, and
// leaves it bound to the active unit. The GL side is created on first use and entered both in the
// set and on the texture.
GlTexture* GlRenderer::State::Prepare(Texture& texture) {
    auto* gl = static_cast<GlTexture*>(texture.gpu());
    if (!gl) {
        gl = new GlTexture(*this, texture);
        textures.insert(gl);
        texture.AttachGpu(gl);
    }
    if (!gl->id) {
        glGenTextures(1, &gl->id);
        gl->uploaded = 0;
    }
    glBindTexture(GL_TEXTURE_2D, gl->id);
    // When a camera has drawn into the texture since, the GPU holds the newer picture, and
    // uploading the CPU copy would wipe it out.
    if (gl->uploaded != texture.version() && !texture.gpuNewer()) {
        // Without texture swizzle (WebGL) a one-channel texture goes up as white with that coverage.
        const bool expand = texture.format() == TextureFormat::Alpha8 && !kTextureSwizzle;
        const bool alpha = texture.format() == TextureFormat::Alpha8 && !expand;
        // This decides just how the GPU stores the pixels. The upload itself is bytes in each
        // case, one a pixel for a plain coverage texture and four otherwise, and GL reduces them
        // for the 5-5-5-1 format.
        const GLenum internal = alpha                                           ? GL_R8
                                : texture.format() == TextureFormat::ARGB1555 ? GL_RGB5_A1
                                                                              : GL_RGBA8;
        std::vector<uint8_t> expanded;
        if (expand) {
            const auto& coverage = texture.rawPixels();
            // Filling with 255 makes each pixel opaque white, and then every fourth byte takes the
            // coverage: the value at index 2 goes to byte 11.
            expanded.assign(coverage.size() * 4, 255);
            for (size_t i = 0; i < coverage.size(); ++i) expanded[i * 4 + 3] = coverage[i];
        }
        // One-channel rows may have a width that is not a multiple of four; with GL's default
        // alignment of 4 a row 5 wide would be read as 8 bytes and the picture would skew.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), texture.width(), texture.height(), 0,
                     alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                     expand ? expanded.data() : texture.rawPixels().data());
        if (alpha) {
            // One channel on the GPU too, read by the shaders as white with that coverage.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        gl->uploaded = texture.version();
        // Records the opposite of the wanted filter so the test below is sure to differ. A fresh
        // GL texture starts with a minifying filter that needs mipmaps, and none are made here, so
        // the filter has to be set at least once.
        gl->filter = texture.filterMode == FilterMode::Point ? FilterMode::Bilinear
                                                             : FilterMode::Point;  // force update
    }
    if (gl->filter != texture.filterMode || gl->wrap != texture.wrapMode) {
        const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gl->filter = texture.filterMode;
        gl->wrap = texture.wrapMode;
    }
    return gl;
}

// A null texture becomes the shared white one, so the shader's product is just the colour. The
// const_cast is needed because Prepare attaches the GL side to the texture. The given unit stays
// active afterwards.
GlTexture* GlRenderer::State::Bind(const Texture* texture, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    Texture& t = texture ? const_cast<Texture&>(*texture) : *Texture::white();
    return Prepare(t);
}

// Looks up the variant, builds it if this is its first use, makes it current and brings its pass
// uniforms up to date. Per-object uniforms such as the model matrix and colour are left to the
// caller.
GlRenderer::State::MeshProgram* GlRenderer::State::UseMesh(int mode, bool decal, bool mainTexture) {
    MeshProgram& p = meshPrograms[mode][decal ? 1 : 0][mainTexture ? 1 : 0];
    if (!p.id && !p.failed) {
        const std::string defines = "#define MESH_MODE " + std::to_string(mode) + "\n#define HAS_DECAL " +
                                    (decal ? "1" : "0") + "\n#define HAS_MAIN_TEX " + (mainTexture ? "1" : "0") +
                                    "\n";
        p.id = Link(kMeshVertex, WithDefines(defines, kMeshFragment).c_str());
        p.failed = p.id == 0;
        if (p.failed) return nullptr;
        // A uniform that a variant does not use gets location -1, and GL ignores writes to that,
        // so callers can set the same uniforms whatever the variant.
        auto loc = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
        p.uModel = loc("uModel");
        p.uViewProjection = loc("uViewProjection");
        p.uNormalMatrix = loc("uNormalMatrix");
        p.uColor = loc("uColor");
        p.uMainTex = loc("uMainTex");
        p.uDecalTex = loc("uDecalTex");
        p.uToLight = loc("uToLight");
        p.uLightColor = loc("uLightColor");
        p.uShadowColor = loc("uShadowColor");
        p.uBands = loc("uBands");
        p.uCameraPosition = loc("uCameraPosition");
        p.uUvRect = loc("uUvRect");
        p.uDecalRect = loc("uDecalRect");
    }
    if (p.failed) return nullptr;
    if (currentMesh != &p) glUseProgram(p.id);
    currentMesh = &p;
    if (p.sceneStamp != sceneStamp) {
        p.sceneStamp = sceneStamp;
        glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, glm::value_ptr(scene.viewProjection));
        glUniform3fv(p.uToLight, 1, glm::value_ptr(scene.toLight));
        glUniform3f(p.uLightColor, scene.lightColor.r, scene.lightColor.g, scene.lightColor.b);
        glUniform3f(p.uShadowColor, scene.shadowColor.r, scene.shadowColor.g, scene.shadowColor.b);
        glUniform1i(p.uBands, scene.bands);
        glUniform3fv(p.uCameraPosition, 1, glm::value_ptr(scene.cameraPosition));
        // The units must match the ones passed to Bind: main texture in 0, decal in 1.
        glUniform1i(p.uMainTex, 0);
        glUniform1i(p.uDecalTex, 1);
        // The whole texture is the default. DrawSprites changes this uniform for its sprites and
        // puts it back, because it is not sent again until the next pass.
        glUniform4f(p.uUvRect, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    return &p;
}

// Slots 1, 2 and 3 were built with UI_MODE 0, 1 and 2. A mode equal to none of the three constants
// marks a mixed batch, whose program is linked when first asked for. A result of 0 means that it
// failed, and the caller skips the batch.
GLuint GlRenderer::State::UiProgram(float mode) {
    if (mode == UiMesh::kTextured) return uiPrograms[1];
    if (mode == UiMesh::kText) return uiPrograms[2];
    if (mode == UiMesh::kRounded) return uiPrograms[3];
    if (!uiPrograms[0] && !mixedUiFailed) {
        uiPrograms[0] = Link(kUiVertex, WithDefines("#define UI_MODE vMode\n", kUiFragment).c_str());
        mixedUiFailed = uiPrograms[0] == 0;
    }
    return uiPrograms[0];
}

void GlRenderer::State::DrawSky(World& world, bool depthTested) {
    const SkyGradient* sky = SkyGradient::main(world);
    const SkyGradient fallback;
    const Color top = sky ? sky->topColor : fallback.topColor;
    const Color bottom = sky ? sky->bottomColor : fallback.bottomColor;
    // After the opaque meshes, less-or-equal lets the sky through where the depth is still the
    // cleared 1. Culling must be off there: the sky's triangle winds counter-clockwise while
    // DrawScene has declared clockwise as the front, so back-face culling would remove it.
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    currentMesh = nullptr;
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram);
    glUniform3f(glGetUniformLocation(skyProgram, "uTop"), top.r, top.g, top.b);
    glUniform3f(glGetUniformLocation(skyProgram, "uBottom"), bottom.r, bottom.g, bottom.b);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth clears obey the depth mask too; left off, the next camera's clear would keep the old
    // depths.
    glDepthMask(GL_TRUE);
}

// Gathers the visible meshes, sorts them, sets the pass's camera and light, then draws opaque
// meshes, sky, transparent meshes, sprites and particles. Blended things come after the opaque
// ones and the sky because they mix with what is already there.
void GlRenderer::State::DrawScene(World& world, const Camera& camera, bool sky, float viewportHeight) {
    struct Item {
        const MeshRenderer* renderer;
        const Material* material;
        float distance;
        int order;
        const std::shared_ptr<Mesh>* mesh;  // the renderer's mesh, or a coarser copy of it
        Mat4 model;
    };
    std::vector<Item> opaque, transparent;
    const Vec3 cameraPosition = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    const ViewVolume view(camera, viewportHeight);
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh || !camera.Sees(r->sceneObject().layer())) continue;
        // A software rasteriser shades every vertex it is given: what the camera cannot see
        // stays out, and a round mesh seen small is drawn with fewer sides.
        const Mat4 model = r->transform().localToWorldMatrix();
        const Vec3 center = Vec3(model * Vec4(r->mesh->boundingCenter(), 1.0f));
        // The longest of the three scaled axes keeps the bounding sphere large enough under uneven
        // scaling: scales of 1, 3 and 2 turn a radius of 0.5 into 1.5.
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                      glm::length(Vec3(model[2]))});
        const float radius = r->mesh->boundingRadius() * scale;
        if (view.Outside(center, radius)) continue;
        // The item keeps the address of this shared pointer, not a copy, so whatever DetailFor
        // refers to has to stay in place until the draws below are done.
        const std::shared_ptr<Mesh>* mesh = &DetailFor(r->mesh, view.PixelRadius(center, radius));
        // Depth along the view direction, measured from the object's position and not from the
        // bounding centre used for culling above.
        const float distance = glm::dot(r->transform().position() - cameraPosition, forward);
        int index = 0;
        // Each material that is set adds an item that draws the whole mesh, so a renderer with two
        // materials and an empty slot is drawn twice. The running index lets the transparent sort
        // keep the materials' order.
        for (const auto& m : r->materials) {
            if (!m) continue;
            (m->transparent() ? transparent : opaque).push_back({r, m.get(), distance, index++, mesh, model});
        }
    }
    // Nearest first within a render queue, so that farther pixels fail the depth test instead of
    // being shaded and painted over. The stable sort leaves several materials of one object in
    // their listed order.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.distance < b.distance;
    });
    // Blending needs the far things first, so distance 8 is drawn before distance 3, but the
    // render queue and then the sorting order overrule distance. Equal distances, as for the
    // materials of one object, fall back to the material order.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });

    const Light* light = Light::main(world);
    const Light defaults;
    // The shader wants the direction towards the light, the reverse of the way it shines. Without
    // a light in the world a fixed direction from above stands in, normalised because the shader
    // uses it in a plain dot product.
    const Vec3 toLight = light ? -light->direction() : glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
    const Color lightColor = (light ? light->color : defaults.color) * (light ? light->intensity : 1.0f);
    const Color shadowColor = light ? light->shadowColor : defaults.shadowColor;

    scene.viewProjection = camera.viewProjectionMatrix();
    scene.toLight = toLight;
    scene.lightColor = lightColor;
    scene.shadowColor = shadowColor;
    scene.bands = light ? light->bands : 3;
    scene.cameraPosition = cameraPosition;
    // Raised after the scene values are filled in, so the next UseMesh of each variant sends them.
    // Forgetting this would draw with the previous camera's matrices.
    ++sceneStamp;
    currentMesh = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our triangles wind clockwise seen from the front.
    glFrontFace(GL_CW);

    // Draws one item and sets its own cull mode and depth mask, so items do not depend on the one
    // before. A mesh without indices or a variant that failed to build leaves the item out.
    auto draw = [&](const Item& item) {
        GpuMesh* gpu = Upload(*item.mesh);
        if (!gpu) return;
        const Material& m = *item.material;
        // A shader name that is neither of the two tested below falls back to toon.
        int mode = 0;
        if (m.shader == shaders::kUnlit)
            mode = 1;
        else if (m.shader == "Rim")
            mode = 2;
        const auto& mainTexture = m.mainTexture();
        const auto decal = m.GetTexture("_DecalTex");
        // A missing main texture reads as white: the variant without it draws the same.
        MeshProgram* p = UseMesh(mode, decal != nullptr, mainTexture && mainTexture.get() != Texture::white().get());
        if (!p) return;
        const Mat4& model = item.model;
        glUniformMatrix4fv(p->uModel, 1, GL_FALSE, glm::value_ptr(model));
        // The inverse transpose keeps normals upright on the surface under uneven scale. Doubling
        // x turns the slope (1, -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0),
        // whose dot product is still 0; the model matrix alone would give (2, 1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(p->uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        const Color c = m.color();
        glUniform4f(p->uColor, c.r, c.g, c.b, c.a);
        Bind(mainTexture.get(), 0);
        if (decal) {
            Bind(decal.get(), 1);
            // Scale in xy, offset in zw: where the part's square lies in its paint atlas.
            const Vec4 st = m.HasProperty("_DecalTex_ST") ? m.GetVector("_DecalTex_ST") : Vec4(1, 1, 0, 0);
            // The shader wants the offset first, so the halves swap: a material value of (0.5,
            // 0.5, 0.25, 0) is sent as (0.25, 0, 0.5, 0.5).
            glUniform4f(p->uDecalRect, st.z, st.w, st.x, st.y);
        }
        glActiveTexture(GL_TEXTURE0);
        if (m.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(m.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        glDepthMask(m.zWrite ? GL_TRUE : GL_FALSE);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr);
    };
    // An opaque mesh that leaves no depth would be painted over by the sky: then the sky goes first.
    const bool skyFirst =
        sky && std::any_of(opaque.begin(), opaque.end(), [](const Item& item) { return !item.material->zWrite; });
    if (skyFirst) {
        DrawSky(world);
        // The sky drawn this way has switched the depth test off, and the opaque meshes need it.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        sky = false;
    }
    glDisable(GL_BLEND);
    for (const Item& item : opaque) draw(item);
    if (sky) {
        DrawSky(world, true);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    glEnable(GL_BLEND);
    // Colour blends by the source alpha, while alpha adds up as coverage: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75. A camera's target texture thus ends with an alpha that fits what was drawn
    // into it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Item& item : transparent) draw(item);
    // Distance sorting works within each group, so sprites go over the transparent meshes and
    // particles over both, except where the depth test holds them back.
    DrawSprites(world, camera);
    DrawParticles(world, camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

namespace {
// A white disc with a thin soft rim: particles read as round cartoon blobs in their own colour.
const std::shared_ptr<Texture>& ParticleDot() {
    // Made on the first call and kept for the rest of the run; the static's initialiser runs once.
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture>(kSize, kSize);
        t->name = "ParticleDot";
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Takes the pixel's centre to the range -1..1, so x = 0 gives about -0.984 and x =
                // 63 about 0.984, the same on both sides.
                const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                // Full up to a radius of 0.88, then falling in a line to 0 at 1: a pixel at 0.94
                // gets 0.5. The corners lie beyond 1 and are clamped to 0.
                const float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) / 0.12f, 0.0f, 1.0f);
                t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a));
            }
        return t;
    }();
    return dot;
}
}  // namespace

// World sprites: the unit quad scaled to the sprite's size, alpha blended back to front.
void GlRenderer::State::DrawSprites(World& world, const Camera& camera) {
    // Sprites are gathered apart from the meshes and go through the unlit variant on one shared
    // quad.
    struct Item {
        const SpriteRenderer* renderer;
        float distance;
    };
    std::vector<Item> items;
    const Vec3 cameraPosition = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    for (SpriteRenderer* r : world.FindObjectsOfType<SpriteRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->sprite || !camera.Sees(r->sceneObject().layer())) continue;
        items.push_back({r, glm::dot(r->transform().position() - cameraPosition, forward)});
    }
    if (items.empty()) return;
    // The sorting order decides first; distance, farthest first, matters between sprites of equal
    // order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });
    GpuMesh* quad = Upload(Mesh::Primitive(PrimitiveType::Quad));
    if (!quad) return;
    MeshProgram* p = UseMesh(1, false, true);
    if (!p) return;
    // A flip is a negative scale, which turns the quad's winding round, so culling would drop some
    // flipped sprites. Depth is tested but not written, leaving the draw order to decide between
    // sprites.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const glm::mat3 identity(1.0f);
    glUniformMatrix3fv(p->uNormalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
    for (const Item& item : items) {
        const Sprite& sprite = *item.renderer->sprite;
        // Guards the division below against zero or negative values. At 100 pixels a unit a 200 by
        // 100 sprite becomes 2 by 1 world units.
        const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
        const Vec2 size = sprite.rect.size() / ppu;
        // The steps built on this matrix reach a vertex in reverse: first the pivot shift on the
        // unit quad, then size and flip, then the object's own transform. The shift can therefore
        // be a fraction of the sprite: pivot (0, 0) moves the quad by half, putting its lower left
        // corner on the object.
        Mat4 model = item.renderer->transform().localToWorldMatrix();
        model = glm::scale(model, Vec3(size.x * (item.renderer->flipX ? -1.0f : 1.0f),
                                       size.y * (item.renderer->flipY ? -1.0f : 1.0f), 1.0f));
        // The quad is centred; the sprite's pivot sits on the object.
        model = glm::translate(model, Vec3(0.5f - sprite.pivot.x, 0.5f - sprite.pivot.y, 0.0f));
        glUniformMatrix4fv(p->uModel, 1, GL_FALSE, glm::value_ptr(model));
        const Color c = item.renderer->color;
        glUniform4f(p->uColor, c.r, c.g, c.b, c.a);
        const Vec4 uv = sprite.uv();
        // Turns two corners into offset and size: (0.25, 0.5, 0.75, 1) becomes offset (0.25, 0.5)
        // and size (0.5, 0.5).
        glUniform4f(p->uUvRect, uv.x, uv.y, uv.z - uv.x, uv.w - uv.y);
        Bind(sprite.texture.get(), 0);
        glBindVertexArray(quad->vao);
        glDrawElements(GL_TRIANGLES, quad->count, GL_UNSIGNED_INT, nullptr);
    }
    // DrawParticles uses the same variant in the same pass and does not set this rectangle;
    // without the reset its dots would show the last sprite's part of the texture.
    glUniform4f(p->uUvRect, 0.0f, 0.0f, 1.0f, 1.0f);
}

// Particles go last, as round camera-facing quads that test depth but do not write it.
void GlRenderer::State::DrawParticles(World& world, const Camera& camera) {
    // The list is a member so that its memory is reused from frame to frame.
    particleQuads.clear();
    // One rotation, the camera's own, serves all quads, so they lie parallel to the screen.
    const Quat facing = camera.transform().rotation();
    for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>())
        if (system->isActiveAndEnabled() && camera.Sees(system->sceneObject().layer()))
            BuildParticleQuads(*system, facing, particleQuads);
    if (particleQuads.empty()) return;
    GpuMesh* quad = Upload(Mesh::Primitive(PrimitiveType::Quad));
    if (!quad) return;
    MeshProgram* p = UseMesh(1, false, true);
    if (!p) return;
    // Texture, vertex array and program are bound once; in the loop just the matrix and the colour
    // change from quad to quad.
    Bind(ParticleDot().get(), 0);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(quad->vao);
    const glm::mat3 identity(1.0f);
    glUniformMatrix3fv(p->uNormalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
    for (const ParticleQuad& q : particleQuads) {
        glUniformMatrix4fv(p->uModel, 1, GL_FALSE, glm::value_ptr(q.model));
        glUniform4f(p->uColor, q.color.r, q.color.g, q.color.b, q.color.a);
        glDrawElements(GL_TRIANGLES, quad->count, GL_UNSIGNED_INT, nullptr);
    }
}

// Flattens the canvas into a list of nodes and lets each graphic append its triangles in that
// order; with no depth test in the UI, later nodes cover earlier ones. The node list is shared
// scratch space, so its content lasts until the next canvas is built.
void GlRenderer::State::BuildCanvas(const Canvas& canvas, UiMesh& mesh) {
    uiNodes.clear();
    CollectCanvas(canvas, uiNodes);
    mesh.Clear();
    for (const UiNode& node : uiNodes) node.graphic->Populate(mesh, node);
}

namespace {

// The clip rectangle counts only when clipping is on, as it has no effect otherwise. Textures are
// compared by address, which is why GlTexture::Release makes the kept frame invalid.
bool SameCommand(const UiDrawCommand& a, const UiDrawCommand& b) {
    return a.texture == b.texture && a.material == b.material && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip) &&
           a.opaque == b.opaque && a.mode == b.mode;
}

// Compares exactly, with no tolerance, so even the smallest move of a vertex gets redrawn.
bool SameVertex(const UiVertex& a, const UiVertex& b) {
    return a.position == b.position && a.uv == b.uv && a.color == b.color && a.shape == b.shape &&
           a.local == b.local && a.mode == b.mode && a.param == b.param;
}

// Writes one number for each draw command, 0 where there is no texture. Two to the 31st is added
// while the GPU holds the newer pixels, so version 5 then reads 2147483653 and a switch between
// the two states shows up as a change.
void TextureVersions(const std::vector<UiMesh>& meshes, size_t count, std::vector<uint64_t>& out) {
    out.clear();
    for (size_t i = 0; i < count; ++i)
        for (const UiDrawCommand& command : meshes[i].commands)
            out.push_back(command.texture ? command.texture->version() + (command.texture->gpuNewer() ? 1u << 31 : 0)
                                          : 0);
}

}  // namespace

// Compares the overlay meshes just built with the kept ones. A change in structure, such as other
// indices, commands or texture versions, asks for a whole redraw; when only vertices differ, the
// changed triangles are boxed.
bool GlRenderer::State::ChangedUiBox(size_t overlayCount, Vec2 toPixels, int width, int height,
                                     GLint box[4]) const {
    const UiFrame& last = lastUiFrame;
    // frameDrawn is tested as well because a frame that was just made anew has nothing in it to
    // build on.
    if (!last.valid || !frameDrawn || last.width != width || last.height != height ||
        last.meshes.size() != overlayCount)
        return false;
    std::vector<uint64_t> versions;
    TextureVersions(overlayMeshes, overlayCount, versions);
    if (versions != last.textureVersions) return false;
    // Starts inside out, so the first changed vertex sets both corners; if it is still inside out
    // after the loops, nothing changed.
    Vec2 lo(1e30f), hi(-1e30f);
    for (size_t m = 0; m < overlayCount; ++m) {
        const UiMesh& now = overlayMeshes[m];
        const UiMesh& before = last.meshes[m];
        if (now.vertices.size() != before.vertices.size() || now.indices != before.indices ||
            now.commands.size() != before.commands.size())
            return false;
        for (size_t c = 0; c < now.commands.size(); ++c)
            if (!SameCommand(now.commands[c], before.commands[c])) return false;
        for (size_t i = 0; i + 2 < now.indices.size(); i += 3) {
            const uint32_t* tri = &now.indices[i];
            if (SameVertex(now.vertices[tri[0]], before.vertices[tri[0]]) &&
                SameVertex(now.vertices[tri[1]], before.vertices[tri[1]]) &&
                SameVertex(now.vertices[tri[2]], before.vertices[tri[2]]))
                continue;
            // Takes in the old place as well as the new one, since the old picture must be painted
            // over: a button that moved from x 10..50 to 20..60 needs 10..60 redrawn.
            for (int k = 0; k < 3; ++k)
                for (const UiMesh* mesh : {&now, &before}) {
                    lo = glm::min(lo, mesh->vertices[tri[k]].position);
                    hi = glm::max(hi, mesh->vertices[tri[k]].position);
                }
        }
    }
    if (lo.x > hi.x) {
        box[0] = box[1] = box[2] = box[3] = 0;
        return true;
    }
    // A pixel of margin for edge smoothing and rounding.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x * toPixels.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y * toPixels.y)) - 1);
    const int x1 = std::min(width, static_cast<int>(std::ceil(hi.x * toPixels.x)) + 1);
    const int y1 = std::min(height, static_cast<int>(std::ceil(hi.y * toPixels.y)) + 1);
    box[0] = x0;
    box[1] = y0;
    // At two pixels a unit, a change from 10.4 to 30.2 goes from 20.8 to 60.4, is widened to 19
    // and 62 and gives a width of 43. A change wholly off the screen ends at 0, and Render then
    // treats the frame as unchanged.
    box[2] = std::max(0, x1 - x0);
    box[3] = std::max(0, y1 - y0);
    return true;
}

// Runs after the overlays are drawn, so the copy matches what the frame holds and the next
// ChangedUiBox compares with the right picture. Just the first overlayCount meshes belong to this
// frame; the vector they come from may be longer.
void GlRenderer::State::KeepUiFrame(size_t overlayCount, int width, int height) {
    UiFrame& last = lastUiFrame;
    last.valid = true;
    last.width = width;
    last.height = height;
    last.meshes.resize(overlayCount);
    for (size_t i = 0; i < overlayCount; ++i) {
        last.meshes[i].vertices = overlayMeshes[i].vertices;
        last.meshes[i].indices = overlayMeshes[i].indices;
        last.meshes[i].commands = overlayMeshes[i].commands;
    }
    TextureVersions(overlayMeshes, overlayCount, last.textureVersions);
}

// For canvases that belong to a camera. They share one scratch mesh, built and drawn at once,
// whereas overlay canvases have their own meshes, built before the world.
void GlRenderer::State::DrawCanvas(const Canvas& canvas, Vec2 screen, Vec2 viewportOrigin,
                                   Vec2 viewportSize) {
    BuildCanvas(canvas, uiMesh);
    DrawUiMesh(uiMesh, screen, viewportOrigin, viewportSize);
}

// Uploads the mesh once and draws its commands in order. `screen` is the size of the UI's own
// space, which the projection spreads over the viewport the caller has already set; the viewport
// arguments here serve just to turn clip rectangles into pixels.
void GlRenderer::State::DrawUiMesh(const UiMesh& mesh, Vec2 screen, Vec2 viewportOrigin, Vec2 viewportSize) {
    if (mesh.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    currentMesh = nullptr;
    const Mat4 projection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
    GLuint current = 0;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)),
                 mesh.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STREAM_DRAW);
    const Vec2 toPixels = viewportSize / screen;
    for (const UiDrawCommand& command : mesh.commands) {
        if (command.indexCount == 0) continue;
        const GLuint program = UiProgram(command.mode);
        if (!program) continue;
        // The projection is the same for the whole mesh, so it is sent when the program changes.
        // `current` starts at 0 in each call, so a program kept from an earlier call gets this
        // call's projection too.
        if (program != current) {
            glUseProgram(program);
            glUniformMatrix4fv(glGetUniformLocation(program, "uProjection"), 1, GL_FALSE,
                               glm::value_ptr(projection));
            glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
        }
        current = program;
        Bind(command.texture, 0);
        if (command.opaque)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        if (command.clipped) {
            // With 800 pixels over 400 units the factor is 2: a clip at x 10, 50.3 wide, starts at
            // pixel 20 and ends at 121, as 100.6 rounds to 101.
            GLint x = static_cast<GLint>(viewportOrigin.x + command.clip.x * toPixels.x);
            GLint y = static_cast<GLint>(viewportOrigin.y + command.clip.y * toPixels.y);
            GLint x1 = x + static_cast<GLint>(command.clip.width * toPixels.x + 0.5f);
            GLint y1 = y + static_cast<GLint>(command.clip.height * toPixels.y + 0.5f);
            // A clipped command must respect the redraw box too, so the two rectangles are
            // intersected.
            if (uiScissor) {
                x = std::max(x, uiBox[0]);
                y = std::max(y, uiBox[1]);
                x1 = std::min(x1, uiBox[0] + uiBox[2]);
                y1 = std::min(y1, uiBox[1] + uiBox[3]);
            }
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative width or height; where clip and box do not meet, 0 makes the
            // command draw nothing.
            glScissor(x, y, std::max(0, x1 - x), std::max(0, y1 - y));
        } else if (uiScissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(uiBox[0], uiBox[1], uiBox[2], uiBox[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The offset is in bytes, so a command that begins at index 6 starts at byte 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(command.firstIndex) * sizeof(uint32_t)));
    }
    // The scissor would also cut later clears and the copy to the window, so it must not stay on.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws one camera's view into its target texture or the shared frame: sets the target and
// viewport, clears as the camera asks, draws the scene, then the canvases tied to this camera.
void GlRenderer::State::RenderCamera(World& world, Camera& camera, const std::vector<Canvas*>& canvases,
                                     Vec2 screen) {
    Vec2 origin, size;
    if (RenderTexture* target = camera.targetTexture.get()) {
        GlTexture* gl = Prepare(*target);  // uploads pixels painted on the CPU first
        // The framebuffer is made the first time a camera draws into the texture and kept with it.
        // It comes after Prepare, which creates the texture that is attached here.
        if (!gl->fbo) {
            glGenFramebuffers(1, &gl->fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->id, 0);
            // A target made without depth bits gets no depth buffer, and GL then lets every
            // fragment pass the depth test, so overlap follows the draw order.
            if (target->depthBits() > 0) {
                glGenRenderbuffers(1, &gl->depth);
                glBindRenderbuffer(GL_RENDERBUFFER, gl->depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target->width(),
                                      target->height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          gl->depth);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
        const Rect r = camera.pixelRect();
        origin = r.min();
        size = r.size();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        const Rect r = camera.pixelRect();
        // pixelRect counts in screen points here, while the frame may have more pixels: 800 pixels
        // for 400 points doubles the origin and size. A texture's rectangle is used as it is.
        const Vec2 scale(frameWidth / screen.x, frameHeight / screen.y);
        origin = r.min() * scale;
        size = r.size() * scale;
    }
    glViewport(static_cast<GLint>(origin.x), static_cast<GLint>(origin.y),
               static_cast<GLsizei>(size.x + 0.5f), static_cast<GLsizei>(size.y + 0.5f));
    // A viewport does not limit glClear. Without this scissor a camera with a small rectangle
    // would clear the whole target, wiping what earlier cameras drew.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(origin.x), static_cast<GLint>(origin.y), static_cast<GLsizei>(size.x + 0.5f),
              static_cast<GLsizei>(size.y + 0.5f));
    switch (camera.clearFlags) {
        case CameraClearFlags::Sky:
            // Colour is left alone because DrawScene paints the sky over the viewport; it tests
            // against the depth cleared here.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);
    if (camera.scissor) {
        // Screen points to the target's pixels, as the viewport above.
        const Vec2 toPixels = camera.targetTexture ? Vec2(1.0f)
                                                   : Vec2(static_cast<float>(frameWidth) / screen.x,
                                                          static_cast<float>(frameHeight) / screen.y);
        // Cuts the rectangle to the viewport and rounds the corners to whole pixels. If the two do
        // not meet, the sizes below are held at 0 and no mesh pixel is drawn.
        const Vec2 lo = glm::round(glm::max(camera.scissor->min() * toPixels, origin));
        const Vec2 hi = glm::round(glm::min(camera.scissor->max() * toPixels, origin + size));
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y),
                  static_cast<GLsizei>(std::max(0.0f, hi.x - lo.x)),
                  static_cast<GLsizei>(std::max(0.0f, hi.y - lo.y)));
    }
    // Receives the viewport's height in pixels, from which the size of a mesh on the screen is
    // judged when its detail is chosen.
    DrawScene(world, camera, camera.clearFlags == CameraClearFlags::Sky, size.y);
    // The camera's scissor is meant for the scene; its canvases are drawn without it.
    glDisable(GL_SCISSOR_TEST);
    for (Canvas* canvas : canvases) {
        const Canvas* root = canvas->rootCanvas();
        // The root canvas decides the mode and the camera, so a nested canvas follows its root,
        // while the layer test below looks at the nested canvas itself.
        if (root->renderMode != RenderMode::ScreenSpaceCamera || root->worldCamera.get() != &camera) continue;
        if (!camera.Sees(canvas->sceneObject().layer())) continue;
        const Rect r = camera.pixelRect();
        DrawCanvas(*canvas, camera.targetTexture ? r.size() : screen, Vec2(0.0f),
                   camera.targetTexture
                       ? r.size()
                       : Vec2(static_cast<float>(frameWidth), static_cast<float>(frameHeight)));
    }
    if (camera.targetTexture) {
        // From here on Prepare must not upload the CPU pixels over what was drawn, and the CPU
        // copy is out of date until it is downloaded.
        camera.targetTexture->MarkGpuNewer();
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    }
}

// Does not throw on failure here: a caller learns from ok() whether the context and shaders will
// do, and Render on a renderer that is not ok returns at once.
GlRenderer::GlRenderer(DrawableSize drawableSize) : state_(std::make_unique<State>()) {
    state_->drawableSize = std::move(drawableSize);
    state_->Init();
}

GlRenderer::~GlRenderer() {
    state_->Shutdown();
}

bool GlRenderer::ok() const {
    return state_->ok;
}

// Draws one frame. The overlays are built before anything is drawn, since they decide whether the
// world is visible at all; then come the cameras, the overlays and the copy to the window. A
// drawable without area, as a window may have while minimised, skips the frame.
void GlRenderer::Render(World& world) {
    State& s = *state_;
    if (!s.ok) return;
    int width = 0, height = 0;
    s.drawableSize(width, height);
    if (width <= 0 || height <= 0) return;
    s.EnsureFrame(width, height);
    // Held to at least 1 because the point-to-pixel factors divide by it.
    const Vec2 screen(static_cast<float>(std::max(1, world.input().screenWidth())),
                      static_cast<float>(std::max(1, world.input().screenHeight())));

    const std::vector<Camera*> cameras = Camera::AllCameras(world);
    const std::vector<Canvas*> canvases = Canvas::Sorted(world);
    bool screenCamera = false;
    for (Camera* c : cameras) screenCamera = screenCamera || !c->targetTexture;

    // Overlay canvases are built first: one that covers the screen with a solid colour hides the
    // world, which then is not drawn to the screen at all.
    std::vector<const Canvas*> overlays;
    // A canvas set to a camera but with none assigned counts as an overlay; the rest are drawn by
    // RenderCamera for their camera.
    for (Canvas* canvas : canvases) {
        const Canvas* root = canvas->rootCanvas();
        if (root->renderMode != RenderMode::ScreenSpaceCamera || !root->worldCamera)
            overlays.push_back(canvas);
    }
    // The vector just grows, so it can hold old meshes past the current overlays; the count is
    // therefore passed along instead of using its size.
    if (s.overlayMeshes.size() < overlays.size()) s.overlayMeshes.resize(overlays.size());
    bool worldHidden = false;
    for (size_t i = 0; i < overlays.size(); ++i) {
        s.BuildCanvas(*overlays[i], s.overlayMeshes[i]);
        worldHidden = worldHidden || s.overlayMeshes[i].CoversScreen(screen);
    }

    // Only overlay UI on the screen: draw again just where it changed since the last such frame.
    bool uiOnly = worldHidden;
    // A camera drawing into a texture rules the shortcut out, since its texture may be shown in
    // the UI with new content each frame.
    for (Camera* camera : cameras) uiOnly = uiOnly && !camera->targetTexture;
    const Vec2 toPixels(static_cast<float>(width) / screen.x, static_cast<float>(height) / screen.y);
    // True means that uiBox was filled and limits the drawing; false means a whole redraw, and
    // uiBox must not be read then.
    s.uiScissor = uiOnly && s.ChangedUiBox(overlays.size(), toPixels, width, height, s.uiBox);
    // A frame like this holds more than the kept UI meshes describe, so comparing the next one
    // with them would leave wrong pixels.
    if (!uiOnly) s.lastUiFrame.valid = false;

    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    glViewport(0, 0, width, height);
    if (!screenCamera && !worldHidden) {
        // Nothing looks at the world yet (start-up): a bright sky, never black.
        glClear(GL_DEPTH_BUFFER_BIT);
        s.DrawSky(world);
    }
    // Cameras with a texture draw even when the world is hidden, because the overlay itself may
    // show their picture.
    for (Camera* camera : cameras)
        if (camera->targetTexture || !worldHidden) s.RenderCamera(world, *camera, canvases, screen);

    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    glViewport(0, 0, width, height);
    // Tests uiScissor first, because the box has leftover numbers when the frame is to be drawn
    // whole.
    const bool unchanged = s.uiScissor && (s.uiBox[2] <= 0 || s.uiBox[3] <= 0);
    // The old pixels need no clearing: in a UI-only frame some overlay covers the screen with a
    // solid colour and paints over them within the box.
    if (!unchanged)
        for (size_t i = 0; i < overlays.size(); ++i)
            s.DrawUiMesh(s.overlayMeshes[i], screen, Vec2(0.0f),
                         Vec2(static_cast<float>(width), static_cast<float>(height)));
    s.uiScissor = false;
    if (uiOnly) s.KeepUiFrame(overlays.size(), width, height);

    // Even an unchanged picture is copied when the window is not known to show it, on the first
    // frame or after RedrawWindow.
    s.windowChanged = !unchanged || !s.windowCurrent;
    if (s.windowChanged) {
        if (s.resolveFbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
            // Copying out of a multisampled frame averages its samples. GL demands equal
            // rectangles on both sides for that, so this step cannot scale.
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.finishedFrame());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.frameDrawn = true;
    s.windowCurrent = true;

    // Forget GPU meshes whose mesh is gone.
    if (world.time().frameCount() % 120 == 0) {
        for (auto it = s.meshes.begin(); it != s.meshes.end();) {
            if (it->second.mesh.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = s.meshes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Tells whether the last Render copied a picture to the window, so that the caller can leave out
// the buffer swap when it did not.
bool GlRenderer::windowChanged() const {
    return state_->windowChanged;
}

// Draws nothing itself. It makes the next Render copy its frame even if nothing changed, for when
// the window's content has been lost.
void GlRenderer::RedrawWindow() {
    state_->windowCurrent = false;
}

// Reads the offscreen frame and not the window, so the result does not depend on which buffer is
// in front or on other windows. A frame that was resized but not yet drawn is refused.
bool GlRenderer::SaveScreenshot(const std::string& path) {
    State& s = *state_;
    if (!s.ok || !s.frameDrawn) {
        Log::Error("screenshot: no frame has been drawn yet");
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(s.frameWidth) * s.frameHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, s.finishedFrame());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.frameWidth, s.frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
    // OpenGL rows run bottom-up; PNG rows top-down.
    std::string error;
    if (WritePngFile(path, s.frameWidth, s.frameHeight, pixels.data(), true, error)) return true;
    Log::Error("screenshot: ", error);
    return false;
}

}  // namespace engine
