// The bare OpenGL window the game's memory is measured against: the same
// 720 x 1280 window and OpenGL 3.3 context, cleared and presented at 30 frames
// a second and nothing else. With --shaded it also draws one textured, lit
// triangle through a small shader each frame, which brings in the driver's
// shader compiler and drawing path as any 3D program needs them. Prints "ready"
// once the first frame is shown and closes after the given seconds (8 by
// default). Needs a display.
//   build/bench/bench-bare_window [--shaded] [seconds]
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/platform/SdlPlatform.h"

namespace {

const char* kVertex = R"(#version 330 core
out vec2 vUv;
out vec3 vNormal;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    vNormal = normalize(vec3(p - 0.5, 1.0));
    gl_Position = vec4(p * 1.6 - 0.8, 0.5, 1.0);
}
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec3 vNormal;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float light = smoothstep(0.2, 0.8, dot(normalize(vNormal), normalize(vec3(0.3, 0.6, 0.7))));
    fragColor = vec4(texture(uTexture, vUv).rgb * mix(0.6, 1.0, light), 1.0);
}
)";

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One lit, textured triangle; the state stays bound for every frame.
void PrepareTriangle() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vao = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 37) & 0xFF);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
}

}  // namespace

int main(int argc, char** argv) {
    bool shaded = false;
    double seconds = 8.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shaded") == 0)
            shaded = true;
        else
            seconds = std::atof(argv[i]);
    }
    engine::SdlPlatform platform;
    if (!platform.Open(720, 1280, "bare window")) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    engine::World world;
    engine::Input input;
    engine::ClearRenderer clear(platform);
    if (shaded) PrepareTriangle();
    const double start = platform.nowSeconds();
    bool shown = false;
    while (platform.nowSeconds() - start < seconds) {
        platform.PollEvents(input);
        clear.Render(world);
        if (shaded) glDrawArrays(GL_TRIANGLES, 0, 3);
        platform.Present();
        if (!shown) {
            std::printf("ready\n");
            std::fflush(stdout);
            shown = true;
        }
        platform.SleepSeconds(1.0 / 30.0);
    }
    return 0;
}
