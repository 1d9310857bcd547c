#include "engine/platform/BrowserPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/render/GlApi.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// Above two canvas pixels per CSS pixel a phone's screen costs more frame rate than it shows.
constexpr double kMaxPixelRatio = 2.0;
// A browser that draws on the CPU fills every pixel on the processor: one canvas pixel per CSS
// pixel there keeps the game nearer its frame rate, at the price of a softer picture.
constexpr double kMaxSoftwarePixelRatio = 1.0;

BrowserPlatform& Self(void* data) { return *static_cast<BrowserPlatform*>(data); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    InputEvent::Type kind = InputEvent::Type::PointerMove;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = InputEvent::Type::PointerDown;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) kind = InputEvent::Type::PointerUp;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        Self(data).QueueTouch(kind, touch.identifier, static_cast<float>(touch.targetX),
                              static_cast<float>(touch.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0) return EM_FALSE;
    InputEvent::Type kind = InputEvent::Type::PointerMove;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) kind = InputEvent::Type::PointerDown;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) kind = InputEvent::Type::PointerUp;
    Self(data).QueuePointer(kind, static_cast<float>(event->targetX), static_cast<float>(event->targetY));
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    if (event->repeat) return EM_FALSE;
    Key key = Key::Other;
    if (std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->key, "GoBack") == 0 ||
        std::strcmp(event->key, "BrowserBack") == 0)
        key = Key::Escape;
    else if (std::strcmp(event->key, " ") == 0)
        key = Key::Space;
    else if (std::strcmp(event->key, "Enter") == 0)
        key = Key::Return;
    // Keys that the page itself needs (reload, developer tools) are left to the browser.
    if (key == Key::Other && (event->ctrlKey || event->metaKey || std::strncmp(event->key, "F", 1) == 0)) return EM_FALSE;
    Self(data).QueueEvent({InputEvent::Type::KeyDown, Vec2(0.0f), key});
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    // Out of the player's sight counts as the application going to the background.
    Self(data).QueueEvent({event->hidden ? InputEvent::Type::Pause : InputEvent::Type::Resume, Vec2(0.0f), Key::None});
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    Self(data).Resize();
    return EM_FALSE;
}

void OnFrame(void* data) { Self(data).StepLoop(); }

EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Error("the page lost its WebGL context; reload the page to draw again");
    EM_ASM({ if (Module.onContextLost) Module.onContextLost(); });
    return EM_TRUE;
}

}  // namespace

BrowserPlatform::~BrowserPlatform() {
    emscripten_html5_remove_all_event_listeners();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool BrowserPlatform::Open(int, int, const std::string& title) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws into a frame of its own and only copies colour to the canvas.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        Log::Error("this browser offers no WebGL 2 (error ", context_, ")");
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    const std::string renderer = GlRendererName();
    const bool software = IsSoftwareRenderer(renderer);
    maxPixelRatio_ = software ? kMaxSoftwarePixelRatio : kMaxPixelRatio;
    if (software) Log::Info("browser: ", renderer, " draws on the CPU; the canvas keeps one pixel per page pixel");
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE,
                                             reinterpret_cast<em_webgl_context_callback>(&OnContextLost));
    emscripten_set_window_title(title.c_str());
    Resize();

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still end a drag.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);
    return true;
}

void BrowserPlatform::Resize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    if (cssWidth < 1.0 || cssHeight < 1.0) return;  // not laid out yet
    // The game's screen is in device pixels (capped); the canvas may hold fewer of them, which
    // the renderer scales up, so touches, layouts and scripts do not depend on what draws.
    scale_ = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const double drawn = std::min(scale_, maxPixelRatio_);
    const auto pixels = [](double css, double scale) { return std::max(1, static_cast<int>(std::lround(css * scale))); };
    const int screenWidth = pixels(cssWidth, scale_), screenHeight = pixels(cssHeight, scale_);
    const int width = pixels(cssWidth, drawn), height = pixels(cssHeight, drawn);
    if (width == width_ && height == height_ && screenWidth == screenWidth_ && screenHeight == screenHeight_) return;
    width_ = width;
    height_ = height;
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    emscripten_set_canvas_element_size(kCanvas, width_, height_);
    resized_ = true;
    exposed_ = true;
}

void BrowserPlatform::QueueTouch(InputEvent::Type type, long id, float cssX, float cssY) {
    // One touch is the single touch: a second finger is ignored until the first is lifted.
    if (type == InputEvent::Type::PointerDown) {
        if (touchId_ >= 0) return;
        touchId_ = id;
    } else if (id != touchId_) {
        return;
    }
    if (type == InputEvent::Type::PointerUp) touchId_ = -1;
    QueuePointer(type, cssX, cssY);
}

void BrowserPlatform::QueuePointer(InputEvent::Type type, float cssX, float cssY) {
    const auto s = static_cast<float>(scale_);
    pending_.push_back({type, Vec2(cssX * s, cssY * s), Key::None});
}

void BrowserPlatform::PollEvents(Input& input) {
    // Once per frame the game runs (the frame callback also comes when no frame is due yet).
    EM_ASM({ if (Module.onGameFrame) Module.onGameFrame(); });
    if (resized_) {
        input.SetScreenSize(screenWidth_, screenHeight_);
        resized_ = false;
    }
    for (const InputEvent& event : pending_) input.Queue(event);
    pending_.clear();
}

double BrowserPlatform::nowSeconds() { return emscripten_get_now() / 1000.0; }

bool BrowserPlatform::TakeWindowExposed() {
    const bool exposed = exposed_;
    exposed_ = false;
    return exposed;
}

void BrowserPlatform::RunLoop(std::function<bool()> frame, std::function<void()> finished) {
    frame_ = std::move(frame);
    finished_ = std::move(finished);
    // Never returns: the browser calls OnFrame once per display frame from here on. The game's
    // objects live in the frames of its callers, which setting the loop unwinds in JavaScript
    // (and the exception handling puts the stack pointer back above them). So every later entry
    // from the page starts below them: the stack pointer is held at this point for good, by the
    // page as soon as the start returns (Module.keepGameStack) and before each frame.
    EM_ASM({
        var below = stackSave();
        Module.keepGameStack = function() { stackRestore(below); };
        Module.preMainLoop = Module.keepGameStack;
    });
    emscripten_set_main_loop_arg(OnFrame, this, 0, EM_TRUE);
}

void BrowserPlatform::StepLoop() {
    if (frame_()) return;
    emscripten_cancel_main_loop();
    finished_();
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd(); });
}

void ClearRenderer::Render(World&) {
    glViewport(0, 0, platform_.drawableWidth(), platform_.drawableHeight());
    glClearColor(0x7F / 255.0f, 0xD3 / 255.0f, 0xFF / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace engine
