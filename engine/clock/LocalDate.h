#pragma once
// Local seconds (as LocalClock gives them) written as the stored date-and-time text
// "YYYY-MM-DD HH:MM:SS". The game's stored dates and the platform's records share it.

#include <string>

namespace engine {

std::string formatLocalDate(double localSeconds);

}  // namespace engine
