#pragma once
// The OpenGL entry points for the renderer's sources: desktop OpenGL 3.3 through epoxy, or
// OpenGL ES 3.0 (WebGL 2) in the browser. Include only from .cpp files that issue GL calls.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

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

// What draws: the driver's renderer string. A browser gives only its own name for it ("WebKit
// WebGL") unless asked through its debug extension, which names the GPU, or SwiftShader when the
// browser draws on the CPU.
inline std::string GlRendererName() {
#ifdef __EMSCRIPTEN__
    char unmasked[256] = {};
    EM_ASM({
        var ext = GLctx.getExtension("WEBGL_debug_renderer_info");
        var text = ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : "";
        stringToUTF8(typeof text === "string" ? text : "", $0, $1);
    }, unmasked, sizeof unmasked);
    if (unmasked[0]) return unmasked;
#endif
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

// Whether the renderer of that name draws on the CPU, where every pixel and every sample is
// paid for by the processor (Mesa's software drivers, a browser's SwiftShader).
inline bool IsSoftwareRenderer(const std::string& rendererName) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SWR", "SwiftShader"})
        if (rendererName.find(software) != std::string::npos) return true;
    return false;
}

}  // namespace engine
