/*
 * Encodes RGBA pixels as a PNG in memory, then hands the bytes to SafeFile to be written, so a
 * failed encode never touches the path.
 */
#include "engine/render/PngFile.h"

#include <stb/stb_image_write.h>

#include "engine/platform/SafeFile.h"

namespace engine {

bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgba, bool bottom_up,
                  std::string& error) {
    // Encoded in memory first: the library's own file writer does not check its writes.
    std::string png;
    // The flip switch is global to the library, so it is put back to 0 before either return.
    stbi_flip_vertically_on_write(bottom_up ? 1 : 0);
    const int encoded = stbi_write_png_to_func(
        [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
        &png, width, height, 4, rgba, width * 4);
    stbi_flip_vertically_on_write(0);
    if (!encoded) {
        error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " picture for '" + path + "'";
        return false;
    }
    return SafeFile::WriteOut(path, png, error);
}

}  // namespace engine
