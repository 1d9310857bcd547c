#pragma once

namespace engine {

// Gives heap pages that nothing uses any more back to the system. Memory is freed when its
// owner goes; what stays behind is the allocator holding on to the pages, so the peak of a
// level being built or a screen being loaded would otherwise stay resident. This is what the
// game's "collect memory" moments do. Costs a few milliseconds: call it between scenes.
void ReleaseFreeMemory();

}  // namespace engine
