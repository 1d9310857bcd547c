#pragma once
// Managers reserved for downloaded content. The shipped game downloads nothing,
// so they have no state or operations of their own yet.
#include "framework/SingletonComponent.h"

namespace Kelvo {

class NetworkManager : public SingletonComponent<NetworkManager> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.NetworkManager";
};

class NetworkServerURL : public SingletonComponent<NetworkServerURL> {
public:
    static constexpr const char* kQualifiedName = "Kelvo.NetworkServerURL";
};

}  // namespace Kelvo
