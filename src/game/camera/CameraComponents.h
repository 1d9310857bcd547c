#pragma once
// Registers the camera rig's component types for templates.
void RegisterCameraComponents();
