#pragma once
// For looking at the loop's screens without playing up to them: once the title is
// up, opens one of them with sample values (--open-screen result|failed|play).
#include <string>

class LoopShowcase {
public:
    static bool IsKnown(const std::string& screen) {
        return screen == "play" || screen == "result" || screen == "failed" || screen == "newskin";
    }
    // Starts the routine that waits for the title and opens the screen.
    static void Start(const std::string& screen);
};
