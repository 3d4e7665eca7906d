#pragma once
// The running program as the game sees it: the game may ask it to quit (the menu's exit
// question). The desktop window stops at the end of the frame in which it was asked;
// headless runs note the request and go on until their own end. The window raises
// onFocusGained when it comes back to the front, as a phone's app does on resuming.

#include "engine/core/Event.h"

namespace engine {

class Application {
 public:
  Event<> onFocusGained;

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  bool quitRequested_ = false;
};

}  // namespace engine
