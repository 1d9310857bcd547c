#pragma once
// A 720 x 1280 window with the GL renderer for the drawing benchmarks. They
// need a display (run them under xvfb-run); without one `error` says why.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"

struct GlWindow {
    engine::SdlPlatform platform;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::string error;

    explicit GlWindow(const char* title) {
        if (!std::getenv("DISPLAY")) {
            error = "no display";
            return;
        }
        if (!platform.Open(720, 1280, title)) {
            error = "no window";
            return;
        }
        renderer = std::make_unique<engine::GlRenderer>([this](int& w, int& h) {
            w = platform.drawableWidth();
            h = platform.drawableHeight();
        });
    }
    bool ok() const { return renderer != nullptr; }
};
