/*
 * Maps the names used by the scene code to sprite resource paths, so that a picture is swapped
 * here and not at each place that draws it. The paths have no file extension. As inline constants
 * they have one definition however many sources include the header.
 */
#pragma once
// Sprite resource paths of the scenes' art, in one place.

namespace game::art {

inline constexpr const char* kClockNormal = "Sprites/clock";
inline constexpr const char* kClock90 = "Sprites/clock_90";
inline constexpr const char* kClock180 = "Sprites/clock_180";
inline constexpr const char* kClockRandom = "Sprites/clock_random";
inline constexpr const char* kClockSwing = "Sprites/clock_swing";
// The path says barrel where its neighbours say clock; the string has to match the resource, so do
// not rename it for consistency.
inline constexpr const char* kClockDraggable = "Sprites/barrel_drag";
inline constexpr const char* kArrow = "Sprites/arrow";
inline constexpr const char* kAimGuide = "Sprites/aim_guide";
inline constexpr const char* kDirectionIndicator = "Sprites/direction_cw";
inline constexpr const char* kSaw = "Sprites/saw";
inline constexpr const char* kBladedWall = "Sprites/bladed_wall";
inline constexpr const char* kMorningStar = "Sprites/morning_star";
inline constexpr const char* kMorningStarChain = "Sprites/morning_star_chain";
// Also drawn on the play scene's two side walls, at 0.3 x 8.6 units.
inline constexpr const char* kReflectWall = "Sprites/reflect_wall";
inline constexpr const char* kBottomWall = "Sprites/bottom_wall";
inline constexpr const char* kPortalRed = "Sprites/portal_red";
inline constexpr const char* kPortalBlue = "Sprites/portal_blue";
inline constexpr const char* kDartLauncher = "Sprites/dart_launcher";
inline constexpr const char* kDeathRay = "Sprites/death_ray_emitter";
inline constexpr const char* kDeathRayBeam = "Sprites/death_ray_beam";
inline constexpr const char* kDart = "Sprites/dart";
inline constexpr const char* kSword = "Sprites/sword";
inline constexpr const char* kShootingGlow = "Sprites/shooting_glow";
inline constexpr const char* kDragCenter = "Sprites/drag_center";
inline constexpr const char* kStar = "Sprites/star";
inline constexpr const char* kGem = "Sprites/gem";
// The particle pictures from here on live in a subfolder of their own.
inline constexpr const char* kSpark = "Sprites/Particles/spark";
inline constexpr const char* kSmoke = "Sprites/Particles/smoke";
inline constexpr const char* kStarParticle = "Sprites/Particles/star";
inline constexpr const char* kGemShard = "Sprites/Particles/gem_shard";
inline constexpr const char* kGlow = "Sprites/Particles/glow";

}  // namespace game::art
