/*
 * Answers from the run's network setting, read anew on each call, and asks the machine only when
 * that setting is Device.
 */
#include "ads/NetworkStatus.h"

#include "ads/ServiceSettings.h"
#include "engine/platform/Device.h"

namespace ads {

bool NetworkSwitch::IsNetworkAvailable() {
    switch (ServiceSettings::current().network) {
        case eNetworkState::Online:
            return true;
        case eNetworkState::Offline:
            return false;
        case eNetworkState::Device:
            break;
    }
    return engine::Device::isNetworkAvailable();
}

}  // namespace ads
