#pragma once
// Screenshots as PNG files.
#include <string>

namespace engine {

// Writes RGBA pixels (four bytes each, `width` to a row) to `path` as a PNG. `bottom_up`:
// the first row in memory is the picture's bottom one, as OpenGL reads them. False, with
// the reason in `error`, unless the whole file was written (a full disk, a file-size
// limit); no incomplete picture is left behind.
bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgba, bool bottom_up,
                  std::string& error);

}  // namespace engine
