#pragma once
// The phone's back key on a dialog: a routine that looks at the key every
// frame while the dialog wants it, and answers only while the dialog's input
// is not blocked (never during its own opening or closing).
#include <functional>

#include "framework/Routine.h"

class BackKeyWatcher {
public:
    // Runs while `watching` holds; calls `on_back` once per press while `blocked` is false.
    // The routine stops by itself once `watching` turns false.
    static Kelvo::Routine Watch(std::function<bool()> watching, std::function<bool()> blocked,
                                std::function<void()> on_back);
    // The back key (Escape on a desktop) went down this frame.
    static bool IsBackPressed();
};
