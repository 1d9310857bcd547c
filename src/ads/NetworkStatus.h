#pragma once
// Whether the device has an active network. The stand-in answers from the
// network switch of the run (ServiceSettings): always, never, or as the machine says.
namespace ads {

class NetworkStatus {
public:
    virtual ~NetworkStatus() = default;
    virtual bool IsNetworkAvailable() = 0;
};

class NetworkSwitch : public NetworkStatus {
public:
    bool IsNetworkAvailable() override;
};

}  // namespace ads
