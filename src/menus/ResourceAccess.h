#pragma once
// Pooled screens by name (the licence notices, the review prompt).
#include <string>

#include "engine/Log.h"
#include "framework/ResourcePack.h"

template <typename T>
T* RentMenu(const std::string& name) {
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    T* menu = pack ? pack->Rent<T>(name) : nullptr;
    if (!menu) engine::Log::Warning("no screen '", name, "' in the resource pool");
    return menu;
}
