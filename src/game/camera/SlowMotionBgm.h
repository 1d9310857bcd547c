#pragma once
// The music cues the slow motion asks of the level-play screen. The screen
// implements this; the camera finds it as the pooled "Canvas_Level".
#include "framework/Routine.h"

class SlowMotionBgm {
public:
    virtual ~SlowMotionBgm() = default;
    virtual void PlaySlowMotion_BGM_Dramroll() = 0;
    virtual void PlaySlowMotionBGM_Vetoven() = 0;
    virtual Kelvo::Routine EndSloMotionBGM(bool is_failed) = 0;
};
