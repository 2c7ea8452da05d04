// The web platform's C++ half: the surface, its outline and damage, the event queue and the
// held keys; everything the browser does is a call into the page.
#include "shell/web/web_platform.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include "shell/damage.h"
#include "shell/pad_map.h"
#include "shell/web/host_imports.h"

namespace marovane {

std::vector<uint8_t> ShapeMask(const std::vector<Rect>& boxes, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h, boxes.empty() ? 1 : 0);
  for (const Rect& b : boxes) {
    const int l = std::max(b.left, 0), r = std::min(b.right, w);
    const int t = std::max(b.top, 0), btm = std::min(b.bottom, h);
    for (int y = t; y < btm; ++y)
      for (int x = l; x < r; ++x) mask[static_cast<size_t>(y) * w + x] = 1;
  }
  return mask;
}

std::vector<uint32_t> AlphaWords(const std::vector<uint8_t>& mask) {
  std::vector<uint32_t> alpha(mask.size());
  for (size_t i = 0; i < mask.size(); ++i) alpha[i] = mask[i] ? 0xFF000000u : 0u;
  return alpha;
}

void ToCanvasPixels(const Bitmap& src, const std::vector<uint32_t>& alpha, const Rect& r,
                    uint32_t* rgba) {
  const int w = src.Width();
  for (int y = r.top; y < r.bottom; ++y) {
    const uint32_t* in = src.Row(y);
    const uint32_t* a = alpha.data() + static_cast<size_t>(y) * w;
    uint32_t* out = rgba + static_cast<size_t>(y) * w;
    int x = r.left;
#ifdef __wasm_simd128__
    // Four pixels at a time: the bytes B, G, R, 0 of each become R, G, B, 0 (lane 16 is the
    // zero vector's), then the alpha goes in.
    const v128_t zero = wasm_i32x4_splat(0);
    for (; x + 4 <= r.right; x += 4) {
      const v128_t p = wasm_v128_load(in + x);
      const v128_t swapped =
          wasm_i8x16_shuffle(p, zero, 2, 1, 0, 16, 6, 5, 4, 16, 10, 9, 8, 16, 14, 13, 12, 16);
      wasm_v128_store(out + x, wasm_v128_or(swapped, wasm_v128_load(a + x)));
    }
#endif
    // 0x00RRGGBB shifted to 0xRRGGBB00 and byte-swapped is 0x00BBGGRR: in little-endian memory
    // the bytes R, G, B, then the alpha. A third faster as wasm than masking out each channel.
    for (; x < r.right; ++x) out[x] = __builtin_bswap32(in[x] << 8) | a[x];
  }
}

WebPlatform::WebPlatform() { surface_.damage = &damage_; }

void WebPlatform::CreateWindow(int w, int h, const std::string&) {
  surface_.SetSize(w, h);
  mask_ = ShapeMask({}, w, h);
  alpha_ = AlphaWords(mask_);
  rgba_.assign(static_cast<size_t>(w) * h, 0);
  mv_host_create_window(w, h);
}

void WebPlatform::ShowWindow() { mv_host_show_window(); }

void WebPlatform::Present() {
  if (damage_.empty()) return;
  const int w = surface_.Width(), h = surface_.Height();
  rects_.clear();
  const std::vector<Rect> sent = CoalesceDamage(damage_, w, h);
  for (const Rect& r : sent) {
    ToCanvasPixels(surface_, alpha_, r, rgba_.data());
    rects_.insert(rects_.end(), {r.left, r.top, r.Width(), r.Height()});
  }
  damage_.clear();
  if (!rects_.empty())
    mv_host_present(rgba_.data(), w, h, rects_.data(), static_cast<int>(rects_.size() / 4));
}

void WebPlatform::SetWindowShape(const std::vector<Rect>& boxes) {
  const int w = surface_.Width(), h = surface_.Height();
  mask_ = ShapeMask(boxes, w, h);
  alpha_ = AlphaWords(mask_);
  mv_host_set_shape(mask_.data(), w, h);
  // The alpha of every pixel follows the new outline.
  surface_.DamageAll();
}

void WebPlatform::SetWindowPos(int left, int top) {
  pos_ = {left, top};
  mv_host_set_window_pos(left, top);
}

void WebPlatform::Minimize() { mv_host_minimize(); }

Point WebPlatform::ScreenSize() { return {mv_host_screen_width(), mv_host_screen_height()}; }

// A page cannot move the pointer.
void WebPlatform::SetPointer(int, int) {}

void WebPlatform::PushEvent(const Event& e) {
  if (e.type == Event::Type::MouseMove && !events_.empty() &&
      events_.back().type == Event::Type::MouseMove) {
    events_.back() = e;
    return;
  }
  events_.push_back(e);
}

bool WebPlatform::PollEvent(Event& e) {
  if (events_.empty()) return false;
  e = std::move(events_.front());
  events_.pop_front();
  return true;
}

// The page's timer calls the loop again; nothing waits inside it.
void WebPlatform::WaitEvent(uint32_t) {}

uint32_t WebPlatform::TickCount() {
  // performance.now() in milliseconds, wrapping at 32 bits as the desktop's counter does. It
  // starts near 0 when the page loads, where the desktop's counter has long passed any tick
  // interval: read from kTickCountStart on, the first idle call ticks at once whatever Speed.
  return static_cast<uint32_t>(kTickCountStart + static_cast<uint64_t>(mv_host_now()));
}

unsigned PadButtonsOfStandardLayout(unsigned standard) {
  // Index order of the standard layout: the four face buttons, the shoulders, the triggers,
  // back, start, the two stick presses, the d-pad up, down, left, right, and the guide.
  static constexpr int kNone = -1;
  static constexpr int kLayout[] = {
      static_cast<int>(PadButton::A),          static_cast<int>(PadButton::B),
      static_cast<int>(PadButton::X),          static_cast<int>(PadButton::Y),
      static_cast<int>(PadButton::LeftShoulder), static_cast<int>(PadButton::RightShoulder),
      kNone,                                   kNone,
      static_cast<int>(PadButton::Back),       static_cast<int>(PadButton::Start),
      static_cast<int>(PadButton::LeftStick),  static_cast<int>(PadButton::RightStick),
      static_cast<int>(PadButton::DpadUp),     static_cast<int>(PadButton::DpadDown),
      static_cast<int>(PadButton::DpadLeft),   static_cast<int>(PadButton::DpadRight),
      static_cast<int>(PadButton::Guide),
  };
  unsigned bits = 0;
  for (size_t i = 0; i < std::size(kLayout); ++i)
    if (kLayout[i] != kNone && (standard >> i) & 1u) bits |= 1u << kLayout[i];
  return bits;
}

InputSample WebPlatform::SampleInput() {
  InputSample in;
  for (PolledKey k : {PolledKey::Left, PolledKey::Right, PolledKey::Up, PolledKey::Down,
                      PolledKey::Space})
    in.Set(k, (held_ >> static_cast<unsigned>(k)) & 1u);
  in.focus = focus_;
  // The pads are read once a tick, and only while the game holds the focus, as the keys.
  if (focus_)
    ReadPads(in);
  else
    padsKnown_ = false;
  return in;
}

void WebPlatform::ReadPads(InputSample& in) {
  int32_t raw[4 * kPads] = {};
  const int n = std::clamp(mv_host_read_pads(raw, kPads), 0, kPads);
  for (int i = 0; i < kPads; ++i) {
    const int32_t* p = raw + 4 * i;
    const bool there = i < n && p[0] != 0;
    const unsigned buttons = there ? PadButtonsOfStandardLayout(static_cast<unsigned>(p[3])) : 0;
    if (there) MergePad(PadFromButtons(buttons, std::clamp(p[1], -32768, 32767),
                                       std::clamp(p[2], -32768, 32767)), in);
    // A button pressed since the last reading is a key, as a key pressed on the keyboard.
    if (padsKnown_)
      PadPressedKeys(padButtons_[i], buttons, [this](int key) {
        Event e;
        e.type = Event::Type::KeyDown;
        e.key = key;
        events_.push_back(e);
      });
    padButtons_[i] = buttons;
  }
  padsKnown_ = true;
}

void WebPlatform::LoadClip(int i, std::span<const uint8_t> wav) {
  mv_host_load_clip(i, wav.data(), static_cast<int>(wav.size()));
}

void WebPlatform::PlayClip(int i) { mv_host_play_clip(i); }

void WebPlatform::StopClip() { mv_host_stop_clip(); }

bool WebPlatform::OpenMusic(const std::string& path, std::string& error) {
  // The browser has no MIDI synthesiser: the tune was rendered to Opus beside the page.
  std::string url = path;
  if (url.rfind(kWebExeDir, 0) == 0) url = url.substr(std::string(kWebExeDir).size());
  if (const size_t dot = url.rfind('.'); dot != std::string::npos) url = url.substr(0, dot);
  url += ".opus";
  if (mv_host_open_music(url.c_str())) return true;
  error = "this browser has no Web Audio";
  return false;
}

void WebPlatform::PlayMusic() { mv_host_play_music(); }

void WebPlatform::OpenDocument(const std::string& path) {
  // Documents of the game's folder are files beside the page.
  if (path.rfind(kWebExeDir, 0) != 0) {
    Warn("Marovane: cannot open " + path);
    return;
  }
  mv_host_open_document(path.substr(std::string(kWebExeDir).size()).c_str());
}

void WebPlatform::StartSaveDialog(const std::string& suggestedPath) {
  // The browser asks where a download goes (or uses its folder): the dialog is answered at
  // once with a path whose writing becomes that download.
  const size_t slash = suggestedPath.find_last_of("/\\");
  const std::string name =
      slash == std::string::npos ? suggestedPath : suggestedPath.substr(slash + 1);
  Event e;
  e.type = Event::Type::DialogClosed;
  e.text = std::string(kWebDownloadDir) + (name.empty() ? "picture.bmp" : name);
  events_.push_back(e);
}

namespace {

// The part of `path` after `dir`, when it is a plain file name there.
std::optional<std::string> NameIn(const std::string& path, std::string_view dir) {
  if (path.size() <= dir.size() || path.compare(0, dir.size(), dir) != 0) return std::nullopt;
  std::string name = path.substr(dir.size());
  if (name.find('/') != std::string::npos) return std::nullopt;
  return name;
}

}  // namespace

std::optional<std::string> StorageKeyOf(const std::string& path) {
  if (auto name = NameIn(path, kWebExeDir)) return "marovane/" + *name;
  return std::nullopt;
}

FileRead WebPlatform::ReadFile(const std::string& path, size_t maxBytes) {
  FileRead r;
  const auto key = StorageKeyOf(path);
  if (!key) return r;  // Missing: nothing else can be read in the page
  uint8_t* bytes = nullptr;
  const int n = mv_host_storage_get(key->c_str(), &bytes);
  if (n == -2) {
    r.status = FileRead::Status::Unreadable;
    r.error = "the browser's storage is unavailable";
  } else if (n >= 0 && static_cast<size_t>(n) > maxBytes) {
    r.status = FileRead::Status::TooLarge;
    r.error = "it holds " + std::to_string(n) + " bytes, more than " + std::to_string(maxBytes);
  } else if (n >= 0) {
    r.status = FileRead::Status::Ok;
    r.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
  }
  std::free(bytes);
  return r;
}

bool WebPlatform::ReplaceFile(const std::string& path, std::string_view bytes,
                              std::string& error) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  if (auto name = NameIn(path, kWebDownloadDir)) {
    mv_host_download(name->c_str(), data, size);
    return true;
  }
  const auto key = StorageKeyOf(path);
  if (!key) {
    error = "the browser keeps no files there";
    return false;
  }
  // One localStorage entry is replaced whole or not at all.
  switch (mv_host_storage_set(key->c_str(), data, size)) {
    case 0: return true;
    case 1: error = "the browser's storage is unavailable"; break;
    case 2: error = "the browser's storage is full"; break;
    default: error = "the browser refused to store it"; break;
  }
  return false;
}

bool WebPlatform::FileExists(const std::string& path) {
  const auto name = NameIn(path, kWebExeDir);
  if (!name) return false;
  if (mv_host_page_has_file(name->c_str())) return true;
  uint8_t* bytes = nullptr;
  const int n = mv_host_storage_get(StorageKeyOf(path)->c_str(), &bytes);
  std::free(bytes);
  return n >= 0;
}

bool WebPlatform::DirAcceptsWrites(const std::string& dir) {
  if (dir == kWebDownloadDir) return true;
  return dir == kWebExeDir && mv_host_storage_usable();
}

void WebPlatform::ShowMessage(const std::string& text) { mv_host_show_message(text.c_str()); }

void WebPlatform::Warn(const std::string& line) { mv_host_warn(line.c_str()); }

}  // namespace marovane
