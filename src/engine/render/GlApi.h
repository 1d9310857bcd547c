#pragma once
// The OpenGL entry points for the renderer's sources: desktop OpenGL 3.3 through epoxy, or
// OpenGL ES 3.0 (WebGL 2) in the browser. Include only from .cpp files that issue GL calls.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The first lines of every shader: the language version, and for OpenGL ES the precision
// that the desktop language leaves implied. The shader bodies are the same for both.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
inline constexpr bool kTextureSwizzle = false;  // WebGL has no texture swizzle
inline constexpr int kGlVersion = 30;           // major * 10 + minor
inline constexpr const char* kGlName = "OpenGL ES 3.0 (WebGL 2)";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr bool kTextureSwizzle = true;
inline constexpr int kGlVersion = 33;
inline constexpr const char* kGlName = "OpenGL 3.3";
#endif

}  // namespace engine
