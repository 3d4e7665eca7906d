/*
 * Copies the game services' current entries into rows that already exist, each time the screen is
 * enabled or Refresh is called. The kind selects one of two fill methods; both match entries to
 * rows by id and change just the parts a row has a handle for, so one Row type serves both
 * screens. A row whose id no entry carries keeps the look it had.
 */
#include "game/Levels/GameServicesScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/gameservices/GameServices.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/HudStyle.h"

namespace game {

using namespace engine;
namespace pal = hud::palette;

namespace {

// Stored dates carry seconds; the screens show them to the minute.
std::string shownDate(const std::string& stored) { return stored.size() >= 16 ? stored.substr(0, 16) : stored; }

}  // namespace

void GameServicesScreen::onEnable() { Refresh(); }

void GameServicesScreen::Refresh() {
  if (kind == Kind::Leaderboard) {
    ShowLeaderboard();
  } else {
    ShowAchievements();
  }
}

void GameServicesScreen::ShowLeaderboard() {
  Localization& loc = *services().localization;
  for (const LeaderboardEntry& e : services().gameServices->leaderboards()) {
    for (Row& row : rows) {
      // The search goes on after a match, so rows that share an id are all filled.
      if (row.id != e.id) continue;
      if (Image* badge = row.badge.get()) badge->setColor(e.best ? pal::gold : pal::steel);
      if (Image* picture = row.picture.get()) picture->setColor(e.best ? Color::white() : pal::steel);
      // The test is for the presence of a best, not its value: a best of 0 shows as "0" with a
      // gold badge, and "-" means there is none.
      if (Text* value = row.value.get()) value->setText(e.best ? std::to_string(*e.best) : "-");
      if (Text* date = row.date.get())
        date->setText(e.best ? replacePlaceholder(loc.translate("Leaderboard/ReachedOn"), shownDate(e.date))
                             : loc.translate("Leaderboard/NoScore"));
    }
  }
}

void GameServicesScreen::ShowAchievements() {
  Localization& loc = *services().localization;
  const std::vector<AchievementEntry> entries = services().gameServices->achievements();
  int unlocked = 0;
  for (const AchievementEntry& e : entries) {
    // Adds 1 for an unlocked entry. It stands before the row search so that an entry without a row
    // still counts in the progress text, such as "3 / 7".
    unlocked += e.unlocked;
    for (Row& row : rows) {
      if (row.id != e.id) continue;
      if (Image* bg = row.background.get()) bg->setColor(e.unlocked ? pal::cream : pal::steel);
      if (Image* badge = row.badge.get()) badge->setColor(e.unlocked ? pal::gold : pal::steel);
      if (Image* picture = row.picture.get()) picture->setColor(e.unlocked ? Color::white() : pal::steel);
      if (GameObject* lock = row.lock.get()) lock->setActive(!e.unlocked);
      if (Text* date = row.date.get())
        date->setText(e.unlocked ? replacePlaceholder(loc.translate("Achievements/UnlockedOn"), shownDate(e.date))
                                 : loc.translate("Achievements/Locked"));
    }
  }
  if (Text* p = progress.get())
    p->setText(replacePlaceholder(loc.translate("Achievements/Progress"),
                                  std::to_string(unlocked) + " / " + std::to_string(entries.size())));
}

}  // namespace game
