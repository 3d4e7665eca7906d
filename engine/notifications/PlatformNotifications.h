#pragma once
// The notifications of the platform the program is built for: the desktop's
// (DesktopNotifications.h) or the browser page's (WebNotifications.cpp), which shows a due
// one through the browser's Notifications API while the page is open.

#include <filesystem>
#include <memory>

#include "engine/notifications/LocalNotifications.h"

namespace engine {

// `profile` is the data folder.
std::unique_ptr<NotificationBackend> platformNotificationBackend(const std::filesystem::path& profile);

}  // namespace engine
