#pragma once
// The running program as the game sees it: the game may ask it to quit (the menu's exit
// question). The desktop window stops at the end of the frame in which it was asked;
// headless runs note the request and go on until their own end.

namespace engine {

class Application {
 public:
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  bool quitRequested_ = false;
};

}  // namespace engine
