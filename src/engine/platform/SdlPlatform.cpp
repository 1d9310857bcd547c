/*
 * Runs the game's desktop window on SDL2: opens it with a core OpenGL context, turns SDL events
 * into queued game input, keeps time and swaps the buffers. Open has to succeed before the
 * drawable size, Present or the drawing code at the end is used, since they work on the window and
 * the current context it leaves behind. PollEvents also notes when the window's content may need
 * drawing again, and TakeWindowExposed hands that note on once. The fallback renderer and the PNG
 * capture read the same window.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

// Goes backwards through what Open made: the context goes before its window, and SDL itself last.
// Each step tests its own member, so an Open that stopped halfway is undone as far as it got.
SdlPlatform::~SdlPlatform() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

// A failure returns at once and leaves whatever already exists to the destructor, so there is no
// cleanup on the error paths here.
bool SdlPlatform::Open(int width, int height, const std::string& title) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error("cannot start SDL: ", SDL_GetError());
        return false;
    }
    // Set right after SDL_Init succeeds, so SDL is shut down even when the window or the context
    // cannot be made.
    sdlStarted_ = true;
    // The attributes must come before SDL_CreateWindow, because SDL chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into a frame of its own and only copies colour to the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // With ALLOW_HIGHDPI the window may have more pixels than width by height: a 400 by 800 window
    // at a scale of 2 draws 800 by 1600. GL sizes therefore come from drawableWidth and
    // drawableHeight.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error("cannot open a window: ", SDL_GetError());
        return false;
    }
    // SDL also makes the new context current on this thread, which the swap interval below and
    // later GL calls rely on.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error("cannot create an OpenGL 3.3 context: ", SDL_GetError());
        return false;
    }
    // The loop paces itself to the target frame rate.
    SDL_GL_SetSwapInterval(0);
    return true;
}

int SdlPlatform::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlPlatform::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Empties SDL's queue in one call. Pointer positions and the size given to SetScreenSize are both
// in window units, so they stay comparable when the drawable has more pixels.
void SdlPlatform::PollEvents(Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                input.Queue({InputEvent::Type::Quit, Vec2(0.0f), Key::None});
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    input.Queue({InputEvent::Type::PointerDown,
                                 Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                                 Key::None});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    input.Queue({InputEvent::Type::PointerUp,
                                 Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                                 Key::None});
                break;
            case SDL_MOUSEMOTION:
                input.Queue({InputEvent::Type::PointerMove,
                             Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                             Key::None});
                break;
            case SDL_KEYDOWN:
                // A held key makes SDL send repeats; dropping them leaves one KeyDown for one
                // press.
                if (event.key.repeat) break;
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        input.Queue({InputEvent::Type::KeyDown, Vec2(0.0f), Key::Escape});
                        break;
                    case SDLK_SPACE:
                        input.Queue({InputEvent::Type::KeyDown, Vec2(0.0f), Key::Space});
                        break;
                    case SDLK_RETURN:
                        input.Queue({InputEvent::Type::KeyDown, Vec2(0.0f), Key::Return});
                        break;
                    default:
                        // Any other key still counts as a key press (the logo wait ends on one).
                        input.Queue({InputEvent::Type::KeyDown, Vec2(0.0f), Key::Other});
                        break;
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    exposed_ = true;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    input.SetScreenSize(event.window.data1, event.window.data2);
                // Out of the player's sight counts as the application going to the background.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    input.Queue({InputEvent::Type::Pause, Vec2(0.0f), Key::None});
                // Losing focus and minimising can both happen to one window, as can restoring and
                // gaining focus, so the queue may get two Pauses or two Resumes in a row.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    input.Queue({InputEvent::Type::Resume, Vec2(0.0f), Key::None});
                break;
            default:
                break;
        }
    }
}

// Ticks divided by ticks per second: 5,000,000 ticks at 10,000,000 a second give 0.5. The
// counter's start is arbitrary, so differences between two calls are what count.
double SdlPlatform::nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::SleepSeconds(double seconds) {
    // The time is cut to whole milliseconds: 0.0167 s waits 16 ms and 0.0004 s becomes 0. Negative
    // times must stay out, as they do not fit the unsigned argument.
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

// Reading clears the flag. It starts out true, so the first call reports an exposed window before
// any event has come.
bool SdlPlatform::TakeWindowExposed() {
    const bool exposed = exposed_;
    exposed_ = false;
    return exposed;
}

void SdlPlatform::Present() {
    SDL_GL_SwapWindow(window_);
}

void ClearRenderer::Render(World&) {
    glViewport(0, 0, platform_.drawableWidth(), platform_.drawableHeight());
    glClearColor(0x7F / 255.0f, 0xD3 / 255.0f, 0xFF / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool ClearRenderer::SaveScreenshot(const std::string& path) {
    return SaveWindowPng(platform_.drawableWidth(), platform_.drawableHeight(), path);
}

bool SaveWindowPng(int width, int height, const std::string& path) {
    if (width <= 0 || height <= 0) return false;
    // The cast comes first so the whole product is computed in size_t; 1920 by 1080 takes
    // 8,294,400 bytes at four a pixel.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Screenshots are asked for between frames, after the swap: the last frame is in front.
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL rows run bottom-up; PNG rows top-down.
    std::string error;
    if (WritePngFile(path, width, height, pixels.data(), true, error)) return true;
    Log::Error("screenshot: ", error);
    return false;
}

}  // namespace engine
