#pragma once
// Textures are CPU images first: every pixel lives in memory, so headless runs
// and tests can paint into them and read them back. The GL renderer mirrors a
// texture on the GPU and uploads it again when its version moves; a render
// texture that a camera drew into on the GPU is read back before the CPU
// touches it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Texture;

// Alpha8 keeps only coverage (one byte a pixel) and reads as white: glyph atlases.
enum class TextureFormat { RGBA32, ARGB1555, Alpha8 };
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// The GPU side of a texture, owned by the renderer that made it.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
    // Copies the GPU contents into the texture's pixels.
    virtual void Download(Texture& texture) = 0;
    // The texture is going away; the renderer frees its GPU objects.
    virtual void Release() = 0;
};

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, Color fill = Color(0.0f));
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // PNG or JPEG from a file or from bytes; none (with a log line) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> Decode(const void* data, size_t size, const std::string& name);
    // Shared built-ins: one white pixel, and a soft round blob for drop shadows.
    static const std::shared_ptr<Texture>& white();
    static const std::shared_ptr<Texture>& blobShadow();

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    virtual bool isRenderTexture() const { return false; }

    // Pixel (0, 0) is the bottom-left one, like texture coordinates.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);
    // Bilinear (or nearest, by filter mode) lookup at texture coordinates, clamped or wrapped.
    Color Sample(Vec2 uv) const;

    // Rows bottom-up; RGBA8, or one alpha byte a pixel for Alpha8.
    const uint8_t* pixels() const;
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    // Write access; counts as a change.
    uint8_t* mutablePixels();
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

    // Renderer side.
    GpuTexture* gpu() const { return gpu_; }
    void AttachGpu(GpuTexture* gpu) { gpu_ = gpu; }
    // The GPU copy holds newer contents than the pixels (a camera drew into it).
    void MarkGpuNewer() { gpuNewer_ = true; }
    bool gpuNewer() const { return gpuNewer_; }
    // Lets the renderer write downloaded pixels without counting a change.
    std::vector<uint8_t>& rawPixels() { return pixels_; }

protected:
    void SyncFromGpu() const;
    void StorePixel(size_t index, const Color& color);
    Color LoadPixel(size_t index) const;

    int width_;
    int height_;
    TextureFormat format_;
    mutable std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    GpuTexture* gpu_ = nullptr;
    mutable bool gpuNewer_ = false;
};

// A texture cameras can draw into and that can be painted on: cleared by
// copying a texture over it and drawn into with a pixel matrix.
class RenderTexture : public Texture {
public:
    // Cameras draw colour: an Alpha8 format is taken as RGBA32.
    RenderTexture(int width, int height, int depthBits = 0, TextureFormat format = TextureFormat::RGBA32);
    bool isRenderTexture() const override { return true; }
    int depthBits() const { return depthBits_; }

    // Stretches the source over the whole texture, replacing what was there
    // (a 1 x 1 transparent source clears it).
    void CopyFrom(const Texture& source);
    // Draws the source stretched into `rect`, blended over what is there (alpha
    // over). The rectangle is in the coordinates of `matrix`, which maps them to
    // normalised device coordinates (-1..1, y up) of this texture.
    void DrawTexture(const Rect& rect, const Texture& source, const Mat4& matrix,
                     const Color& tint = Color(1.0f));
    // The matrix for pixel coordinates 0..width, 0..height; with yDown, y = 0 is the top row.
    static Mat4 PixelMatrix(float width, float height, bool yDown);

private:
    int depthBits_;
};

// A piece of a texture shown by UI images and sprite renderers.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;               // pixels of the texture (bottom-left origin)
    Vec2 pivot{0.5f, 0.5f};  // normalised within rect
    Vec4 border{0.0f};       // left, bottom, right, top in pixels (sliced images)
    float pixelsPerUnit = 100.0f;

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
    // Texture coordinates of the rect: min and max.
    Vec4 uv() const;
};

struct SpriteAtlas {
    std::string name;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
};

}  // namespace engine
