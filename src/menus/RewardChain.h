#pragma once
// The order of the screens after a cleared level: result, chest room, gift
// box, upgrade offer, new-skin offer, then the title behind the pie fade.
// A screen whose condition fails passes on unseen; one that is not in the
// game is passed over with one log line.
#include "framework/Routine.h"

class RewardChain {
public:
    enum class eStep { Chest, GiftBox, ParameterUp, NewSkin, Title };
    // Opens the first screen of the chain from `step` on that exists.
    static Kelvo::Routine OpenFrom(eStep step, bool is_played_ads);
    // The title at the end of the chain; a bonus level does not advance the level.
    static Kelvo::Routine OpenTitle();
};
