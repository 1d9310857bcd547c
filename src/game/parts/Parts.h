#pragma once

// Makes the part classes known to the part manager by name.
void RegisterGameParts();
