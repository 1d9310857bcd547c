#pragma once
// The windowed platform of this build: an SDL2 window on the desktop, the page's canvas when
// the game is built for a web browser.
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserPlatform.h"
#else
#include "engine/platform/SdlPlatform.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
using WindowPlatform = BrowserPlatform;
// A web page: no worker threads, and its loop is the browser's frame callback.
inline constexpr bool kInBrowser = true;
#else
using WindowPlatform = SdlPlatform;
inline constexpr bool kInBrowser = false;
#endif

}  // namespace engine
