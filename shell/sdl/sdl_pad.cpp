// Game pads over SDL's game controller API. Pads can be plugged in and out at any time; their
// held controls merge into the input sample and a few buttons become key events, both under
// the keyboard's focus rule. For tests, MAROVANE_VIRTUAL_PAD=FIFO attaches a virtual pad driven
// by lines read from that FIFO: "attach", "detach", "button NAME 0|1", "axis NAME VALUE", with
// SDL's names for buttons and axes (a, x, back, leftshoulder, dpup, leftx, ...).
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "shell/pad_map.h"
#include "shell/sdl/sdl_platform.h"

namespace marovane {

namespace {

int KeyFor(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_X: return PadButtonKey(PadButton::X);
    case SDL_CONTROLLER_BUTTON_BACK: return PadButtonKey(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButtonKey(PadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButtonKey(PadButton::RightShoulder);
    default: return 0;
  }
}

}  // namespace

void SdlPlatform::OpenPads() {
  padsTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // the keyboard still plays
  padsInit_ = true;
  // The pads present now arrive as "added" events, like those plugged in later.
  if (const char* fifo = std::getenv("MAROVANE_VIRTUAL_PAD"); fifo && *fifo) {
    padFifo_ = open(fifo, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (padFifo_ < 0) Warn(std::string("Marovane: cannot read the virtual pad's FIFO ") + fifo);
  }
}

void SdlPlatform::ClosePads() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (virtualPad_) SDL_JoystickClose(virtualPad_);
  virtualPad_ = nullptr;
  if (padFifo_ >= 0) close(padFifo_);
  padFifo_ = -1;
  if (padsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsInit_ = false;
}

bool SdlPlatform::TranslatePad(const SDL_Event& ev, Event& e) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) pads_.push_back(pad);
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < pads_.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == ev.cdevice.which) {
          SDL_GameControllerClose(pads_[i]);
          pads_.erase(pads_.begin() + static_cast<long>(i));
          break;
        }
      return false;
    case SDL_CONTROLLERBUTTONDOWN: {
      // Like a key, a button reaches the game only while its window holds the focus.
      const int key = KeyFor(ev.cbutton.button);
      if (key == 0 || !window_ || SDL_GetKeyboardFocus() != window_) return false;
      e = Event{};
      e.type = Event::Type::KeyDown;
      e.key = key;
      e.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
      return true;
    }
    default: return false;
  }
}

void SdlPlatform::MergePads(InputSample& in) {
  for (SDL_GameController* pad : pads_) {
    PadState s;
    s.leftX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    s.leftY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    s.up = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
    s.down = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
    s.left = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
    s.right = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
    s.a = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
    MergePad(s, in);
  }
}

void SdlPlatform::PollVirtualPad() {
  char buf[256];
  ssize_t n;
  while ((n = read(padFifo_, buf, sizeof buf)) > 0) padLine_.append(buf, static_cast<size_t>(n));
  for (size_t end; (end = padLine_.find('\n')) != std::string::npos;) {
    std::istringstream line(padLine_.substr(0, end));
    padLine_.erase(0, end + 1);
    std::string what, name;
    int value = 0;
    line >> what >> name >> value;
    if (what == "attach" && !virtualPad_) {
      const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                  SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
      if (index >= 0) virtualPad_ = SDL_JoystickOpen(index);
    } else if (what == "detach" && virtualPad_) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(virtualPad_);
      SDL_JoystickClose(virtualPad_);
      virtualPad_ = nullptr;
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    } else if (what == "button" && virtualPad_) {
      SDL_JoystickSetVirtualButton(virtualPad_, SDL_GameControllerGetButtonFromString(name.c_str()),
                                   static_cast<Uint8>(value));
    } else if (what == "axis" && virtualPad_) {
      SDL_JoystickSetVirtualAxis(virtualPad_, SDL_GameControllerGetAxisFromString(name.c_str()),
                                 static_cast<Sint16>(value));
    }
  }
}

}  // namespace marovane
