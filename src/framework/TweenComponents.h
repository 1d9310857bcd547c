#pragma once

namespace Kelvo {

// Template names and fields of the tweens, the tween controller, the fades
// and the easing helper. Idempotent.
void RegisterTweenComponents();

}  // namespace Kelvo
