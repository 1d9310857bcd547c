#pragma once
// The flat pictures the effects are drawn with, added to the sprite library
// under their names: "Note", "Heart", "Bubble", "Drop", "Exclamation", "Bell",
// "Sparkle" and "Splat". Each is white inside an ink outline, so a sprite's
// colour tints the inside and the outline stays dark at any size.
void AddEffectSprites();
