#pragma once
// What the play scene reads of the store: the folders of the picture items and the item a
// stored choice names. The store pages list the same folders, so every part counts the
// same items.

#include <string>
#include <string_view>

namespace engine {
struct Services;
}

namespace game::StoreItems {

inline constexpr const char* kCharacterRoute = "BulletCharacters";
inline constexpr const char* kBackgroundRoute = "Sprites/Backgrounds";
inline constexpr const char* kBackgroundKey = "Background";

// The number of items in a resource folder (0 where no resources are wired).
int count(const engine::Services& services, std::string_view route);

// `stored` when it names one of `count` items, else item 0 with one log line: a damaged or
// edited profile never leaves the bullet or the play scene without its picture.
int equipped(int stored, int count, std::string_view key);

// "route/NNN": the resource path of item `index`, three digits as the folders name them.
std::string path(std::string_view route, int index);

}  // namespace game::StoreItems
