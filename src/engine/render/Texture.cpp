/*
 * Holds textures as byte arrays and loads, samples, fills and blends them on the CPU. Public reads
 * and partial writes first call SyncFromGpu, so that pixels drawn on the GPU are fetched, while
 * Fill and CopyFrom replace everything and just drop the flag. LoadPixel and StorePixel do neither
 * syncing nor version counting; their callers take care of both. RenderTexture builds its copy and
 * its blended draw on these helpers, and sprites refer to a rectangle of a texture.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Five bits per colour channel and one alpha bit, like the GPU format stores them.
uint8_t Quantize5(uint8_t v) {
    // Rounds to the nearest of 32 levels and widens again: 128 becomes level 16, which is stored
    // as 132.
    const int five = (v * 31 + 127) / 255;
    return static_cast<uint8_t>((five * 255 + 15) / 31);
}

}  // namespace

// Sizes below 1 are raised to 1, so there is at least one pixel and the clamps in GetPixel have a
// valid range.
Texture::Texture(int width, int height, TextureFormat format, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
    pixels_.resize(static_cast<size_t>(width_) * height_ * bytesPerPixel());
    Fill(fill);
}

// Only signals the renderer, which owns the GPU object; it is not deleted here.
Texture::~Texture() {
    if (gpu_) gpu_->Release();
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("texture: cannot open '", path, "'");
        return nullptr;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), path);
}

std::shared_ptr<Texture> Texture::Decode(const void* data, size_t size, const std::string& name) {
    int w = 0, h = 0, n = 0;
    // The flip switch is global to the library, so it is reset straight after the call, before the
    // failure check can return.
    stbi_set_flip_vertically_on_load(1);  // our rows run bottom-up
    unsigned char* decoded =
        stbi_load_from_memory(static_cast<const unsigned char*>(data), static_cast<int>(size), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!decoded) {
        Log::Error("texture: cannot decode '", name, "': ", stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h);
    // Four channels were requested whatever the file holds, and the texture defaults to RGBA32, so
    // both buffers have the same size and layout.
    std::copy(decoded, decoded + static_cast<size_t>(w) * h * 4, texture->pixels_.begin());
    stbi_image_free(decoded);
    texture->name = name;
    return texture;
}

const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> texture = [] {
        auto t = std::make_shared<Texture>(1, 1, TextureFormat::RGBA32, Color(1.0f));
        t->name = "White";
        return t;
    }();
    return texture;
}

const std::shared_ptr<Texture>& Texture::blobShadow() {
    static const std::shared_ptr<Texture> blob = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture>(kSize, kSize);
        t->name = "BlobShadow";
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Soft edge, firm middle: reads as contact, not as a hole.
                const float a = std::clamp((1.0f - r) / 0.45f, 0.0f, 1.0f);
                // Alpha is full up to r = 0.55 and gone at r = 1. The cubic flattens both ends of
                // the ramp: a = 0.25 gives about 0.16, a = 0.5 stays 0.5.
                t->SetPixel(x, y,
                            Color(palette::kInk.r, palette::kInk.g, palette::kInk.b, a * a * (3 - 2 * a)));
            }
        return t;
    }();
    return blob;
}

void Texture::SyncFromGpu() const {
    if (gpuNewer_ && gpu_) {
        // Cleared before the download, so a pixel access made during it does not start another
        // one.
        gpuNewer_ = false;
        gpu_->Download(const_cast<Texture&>(*this));
    }
    // With no GPU object attached there is nothing to fetch, and the CPU pixels count as current.
    gpuNewer_ = false;
}

const uint8_t* Texture::pixels() const {
    SyncFromGpu();
    return pixels_.data();
}

// Syncs first so that partial edits land on the latest contents. The version rises at this call,
// not at the writes, so a pointer kept for later edits needs its own MarkChanged.
uint8_t* Texture::mutablePixels() {
    SyncFromGpu();
    MarkChanged();
    return pixels_.data();
}

Color Texture::GetPixel(int x, int y) const {
    SyncFromGpu();
    // Reads outside the texture return the nearest edge pixel, while SetPixel ignores such
    // positions.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return LoadPixel(static_cast<size_t>(y) * width_ + x);
}

// The index counts pixels, not bytes, and is not checked.
Color Texture::LoadPixel(size_t index) const {
    if (format_ == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, pixels_[index] / 255.0f};
    const uint8_t* p = &pixels_[index * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::StorePixel(size_t index, const Color& c) {
    if (format_ == TextureFormat::Alpha8) {
        pixels_[index] = ToByte(c.a);
        return;
    }
    uint8_t* p = &pixels_[index * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    // Precision is reduced in memory as well, so CPU reads see the format's own steps; alpha
    // becomes opaque from 128 up and transparent below.
    if (format_ == TextureFormat::ARGB1555) {
        p[0] = Quantize5(p[0]);
        p[1] = Quantize5(p[1]);
        p[2] = Quantize5(p[2]);
        p[3] = p[3] >= 128 ? 255 : 0;
    }
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    SyncFromGpu();
    StorePixel(static_cast<size_t>(y) * width_ + x, color);
    MarkChanged();
}

void Texture::Fill(const Color& color) {
    gpuNewer_ = false;  // everything is replaced, nothing to fetch
    const size_t count = static_cast<size_t>(width_) * height_;
    if (count == 0) return;
    // The first pixel goes through StorePixel for the format conversion; the rest are byte copies
    // of it.
    StorePixel(0, color);
    const size_t size = static_cast<size_t>(bytesPerPixel());
    for (size_t i = 1; i < count; ++i) std::copy_n(&pixels_[0], size, &pixels_[i * size]);
    MarkChanged();
}

Color Texture::Sample(Vec2 uv) const {
    SyncFromGpu();
    auto wrap = [this](float v) {
        // Keeps the fraction, also for negative input: -0.25 becomes 0.75.
        if (wrapMode == WrapMode::Repeat) return v - std::floor(v);
        return std::clamp(v, 0.0f, 1.0f);
    };
    // The half-pixel shift puts pixel centres on whole numbers. At width 4, 0.5 becomes 1.5, an
    // even mix of pixels 1 and 2.
    const float u = wrap(uv.x) * width_ - 0.5f;
    const float v = wrap(uv.y) * height_ - 0.5f;
    // Adding 0.5 undoes the shift. A clamped coordinate of 1 gives an index one past the end,
    // which GetPixel pulls back.
    if (filterMode == FilterMode::Point)
        return GetPixel(static_cast<int>(std::floor(u + 0.5f)), static_cast<int>(std::floor(v + 0.5f)));
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const float fx = u - x0, fy = v - y0;
    auto at = [this](int x, int y) {
        if (wrapMode == WrapMode::Repeat) {
            // % keeps the sign in C++, so the width is added before the second one: at width 4, -1
            // becomes 3.
            x = ((x % width_) + width_) % width_;
            y = ((y % height_) + height_) % height_;
        }
        return GetPixel(x, y);
    };
    const Color a = glm::mix(at(x0, y0), at(x0 + 1, y0), fx);
    const Color b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
    return glm::mix(a, b, fy);
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : Texture(width, height, format == TextureFormat::Alpha8 ? TextureFormat::RGBA32 : format, Color(0.0f)),
      depthBits_(depthBits) {}

void RenderTexture::CopyFrom(const Texture& source) {
    gpuNewer_ = false;
    // A single pixel has the same colour everywhere, so Fill does the job and raises the version
    // itself.
    if (source.width() == 1 && source.height() == 1) {
        Fill(source.GetPixel(0, 0));
        return;
    }
    // Samples at the centres of this texture's pixels, so a bilinear source of equal size is
    // copied without blur.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            StorePixel(static_cast<size_t>(y) * width_ + x,
                       source.Sample({(x + 0.5f) / width_, (y + 0.5f) / height_}));
    MarkChanged();
}

Mat4 RenderTexture::PixelMatrix(float width, float height, bool yDown) {
    return yDown ? glm::ortho(0.0f, width, height, 0.0f, -1.0f, 1.0f)
                 : glm::ortho(0.0f, width, 0.0f, height, -1.0f, 1.0f);
}

void RenderTexture::DrawTexture(const Rect& rect, const Texture& source, const Mat4& matrix,
                                const Color& tint) {
    SyncFromGpu();
    // Corners of the rectangle in this texture's pixels. The picture keeps its
    // orientation whichever way the matrix runs y: its top row lands on the
    // top of the rectangle as the texture shows it.
    auto toPixels = [&](float x, float y) {
        const Vec4 ndc = matrix * Vec4(x, y, 0.0f, 1.0f);
        return Vec2((ndc.x * 0.5f + 0.5f) * width_, (ndc.y * 0.5f + 0.5f) * height_);
    };
    // Two opposite corners suffice for a matrix that only scales and moves, like PixelMatrix.
    // Taking min and max removes any flip, which keeps the picture upright.
    const Vec2 p00 = toPixels(rect.x, rect.y);
    const Vec2 p11 = toPixels(rect.x + rect.width, rect.y + rect.height);
    const float minX = std::min(p00.x, p11.x), maxX = std::max(p00.x, p11.x);
    const float minY = std::min(p00.y, p11.y), maxY = std::max(p00.y, p11.y);
    if (maxX - minX <= 0.0f || maxY - minY <= 0.0f) return;
    // A pixel is drawn when its centre lies in the rectangle: from 2.3 to 5.2 that is pixels 2 to
    // 4. The outer min and max clip to the texture.
    const int x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(maxX - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(maxY - 0.5f)));
    for (int y = y0; y <= y1; ++y) {
        // Measured from the unclipped edge, so a rectangle hanging over the border shows the
        // matching part of the source, not a squeezed one.
        const float v = (y + 0.5f - minY) / (maxY - minY);
        for (int x = x0; x <= x1; ++x) {
            const float u = (x + 0.5f - minX) / (maxX - minX);
            const Color src = source.Sample({u, v}) * tint;
            const size_t index = static_cast<size_t>(y) * width_ + x;
            const Color dst = LoadPixel(index);
            Color out;
            out.r = src.r * src.a + dst.r * (1.0f - src.a);
            out.g = src.g * src.a + dst.g * (1.0f - src.a);
            out.b = src.b * src.a + dst.b * (1.0f - src.a);
            out.a = src.a + dst.a * (1.0f - src.a);
            StorePixel(index, out);
        }
    }
    MarkChanged();
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name.empty() && texture ? texture->name : std::move(name);
    if (texture)
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()),
                        static_cast<float>(texture->height())};
    // Moved last, because the name and size above are read from it.
    sprite->texture = std::move(texture);
    return sprite;
}

Vec4 Sprite::uv() const {
    if (!texture) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // For a texture 128 wide, a rect at x = 32 with width 64 spans 0.25 to 0.75.
    return {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    // Empty entries are skipped, and the first match wins when names repeat.
    for (const auto& s : sprites)
        if (s && s->name == spriteName) return s;
    return nullptr;
}

}  // namespace engine
