#pragma once
// Opening web pages in the system browser. Only http and https addresses
// are ever handed on, and only as one argument of the opener (no shell), so
// an address from a settings file cannot run anything else.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class WebPage {
public:
    // "http://" or "https://" (any case) with a host, printable ASCII, no spaces.
    static bool IsOpenable(std::string_view url);
    // Hands the address to the opener; false, with a log line, when it is refused or the
    // opener cannot be started.
    static bool Open(const std::string& url);

    // Replaces the system opener (xdg-open); headless runs and tests record instead of
    // starting a browser. An empty function puts the system opener back.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);
};

}  // namespace engine
