/*
 * Walks the command line once, from left to right, and fills an Options struct. An argument either
 * sets a flag or draws the following argument in as its value; numbers must parse as a whole and
 * then pass a range check. The first mistake ends the walk with a message in `error` and no
 * options at all, so a caller never sees a half-filled struct. Options are not checked against
 * each other, and when one is repeated the last value wins.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "ads/ServiceSettings.h"
#include "engine/Chars.h"
#include "menus/LoopShowcase.h"

namespace app {
namespace {

// Accepts the text only when the conversion used all of it: "12" passes, while "12x" stops at the
// x, short of `end`, and is refused. `out` may have been written even when this returns false, so
// callers must drop it then.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Written by hand, so a change to ParseOptions needs the matching change here. The defaults quoted
// (720x1280, 1 level) repeat the initial values in Options.
std::string UsageText() {
    return "usage: pie-party [options]\n"
           "  --headless          run without a window, on a simulated clock\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds\n"
           "  --window WxH        window size in pixels (default 720x1280)\n"
           "  --seed N            seed of the random numbers\n"
           "  --save-dir DIR      where the save files live\n"
           "  --data-dir DIR      where the asset packages live\n"
           "  --events FILE       write one JSON line per game event (- for standard output)\n"
           "  --script FILE       play the commands of FILE (tap, drag, key, wait, waitfor, screenshot, quit)\n"
           "  --screenshot FILE   save the last frame as PNG when the run ends\n"
           "  --viewer NAME       show a body (Skin_03), a pie (BallSkin_04), a level playing itself (Level_003)\n"
           "                      or the pickups, breakables, effects and cream (Pickups)\n"
           "  --ads MODE          ad stand-in: watch, instant, nofill, fail or late\n"
           "                      (default: instant headless, watch in a window)\n"
           "  --offline           act as if there were no network\n"
           "  --ads-showcase      show a screen of buttons for every kind of ad instead of the game\n"
           "  --open-screen S     once the title is up, open play, result, failed or newskin with sample values\n"
           "  --autoplay          the game plays itself, declining advertisements, and prints a table\n"
           "  --levels N          levels the autoplay plays in a row (default 1)\n"
           "  --journey           autoplay from a fresh save as a player: aim off by up to 0.1, buy the\n"
           "                      cheapest upgrade the coins reach; a table per level up to --levels\n"
           "  --help              show this text\n";
}

// `args` must hold the options alone: a program name in front would be refused as an unknown
// option. `error` is left untouched on success, so test the returned optional, not the text.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it starts with, which is what lets `--events -`
        // through.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // An empty path would quietly mean the default one (the real save, for --save-dir).
            if (args[i + 1].empty()) {
                error = "option " + arg + " needs a value, got an empty one";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option: for `--seed
            // 7 --offline`, i goes from 0 to 1 here and the loop then steps to 2.
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only a flag: parsing goes on, and a mistake later in the line still fails the whole
            // call.
            options.help = true;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            // Zero is accepted. Negatives are refused, so the default of -1 stays distinct as "not
            // given".
            if (!ParseNumber(text, options.frames) || options.frames < 0) {
                error = "--frames needs a whole number of frames, got '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--seconds") {
            if (!value(text)) return std::nullopt;
            // The finite test is needed beside the range test: a NaN compares false with `< 0` and
            // would slip past it.
            if (!ParseNumber(text, options.seconds) || !std::isfinite(options.seconds) || options.seconds < 0) {
                error = "--seconds needs a number of seconds, got '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--window") {
            if (!value(text)) return std::nullopt;
            const size_t x = text.find('x');
            // Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" fails
            // because "1280x2" is no number. The missing-x test must come first, as the substr
            // calls rely on a real position. Both sides may run from 64 to 8192 inclusive.
            if (x == std::string::npos || !ParseNumber(text.substr(0, x), options.width) ||
                !ParseNumber(text.substr(x + 1), options.height) || options.width < 64 || options.height < 64 ||
                options.width > 8192 || options.height > 8192) {
                error = "--window needs WIDTHxHEIGHT such as 720x1280, got '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(text)) return std::nullopt;
            if (!ParseNumber(text, options.seed)) {
                error = "--seed needs a whole number, got '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--save-dir") {
            if (!value(options.saveDir)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--events") {
            if (!value(options.events)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(options.script)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) return std::nullopt;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--journey") {
            // Journey is a kind of autoplay, so it works without `--autoplay` beside it.
            options.autoplay = true;
            options.journey = true;
        } else if (arg == "--levels") {
            if (!value(text)) return std::nullopt;
            int64_t n = 0;
            // The range is checked on the wide type first, so the cast to int below cannot lose
            // anything.
            if (!ParseNumber(text, n) || n < 1 || n > 100000) {
                error = "--levels needs a whole number of levels from 1, got '" + text + "'";
                return std::nullopt;
            }
            options.autoplayLevels = static_cast<int>(n);
        } else if (arg == "--viewer") {
            if (!value(options.viewer)) return std::nullopt;
        } else if (arg == "--ads") {
            if (!value(options.ads)) return std::nullopt;
            // Only checks the name; the option keeps the text, and empty still means "not given".
            if (!ads::ParseAdSimulatorMode(options.ads)) {
                error = "--ads needs watch, instant, nofill, fail or late, got '" + options.ads + "'";
                return std::nullopt;
            }
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--ads-showcase") {
            options.adsShowcase = true;
        } else if (arg == "--open-screen") {
            if (!value(options.openScreen)) return std::nullopt;
            if (!LoopShowcase::IsKnown(options.openScreen)) {
                error = "--open-screen needs play, result, failed or newskin, got '" + options.openScreen + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace app
