#pragma once
// Facts about the machine the game runs on that the game asks for: whether
// a network is there, a stable anonymous device id, the product's name and
// version, and the local clock.
#include <cstdint>
#include <string>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

class Device {
public:
    // True when an interface other than loopback is up. PIE_OFFLINE=1 forces false for testing
    // the no-network paths by hand.
    static bool isNetworkAvailable();
    // A random id made on first use and kept in the private directory; never derived from
    // hardware, so it identifies nothing outside this game.
    static std::string DeviceId(const std::string& privateDir);
    static const char* productName() { return "Pie Party"; }
    static const char* version() { return "0.1.0"; }
    // Seconds since the Unix epoch, and the same moment on the local calendar.
    static int64_t nowUnixSeconds();
    static LocalDateTime localNow();
    // Ticks of 100 ns since 0001-01-01 (UTC), the unit the save records keep times in.
    static int64_t nowTicks();
};

}  // namespace engine
