#pragma once
// Registers the ad screen's component type and hooks the error dialog to it.
void RegisterAdsComponents();
