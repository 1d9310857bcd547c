/*
 * Parses the arguments and hands over to the game, whose exit code it returns; a bad command line
 * gives 2, and help gives 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "pie-party: %s\n\n%s", error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    return app::RunGame(*options);
}
