// The shipped tune's loop: the game's own "Lunko.mid" has a loop rendered from it at build time
// beside it ("Lunko.ogg"), which the desktop streams instead of synthesising the piece. Asked
// once, when the music is opened at start-up.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace marovane {

// The loop rendered beside a music file: the same path with ".ogg" for its extension.
std::string RenderedLoopPath(const std::string& midiPath);

// The loop to stream for the music file at `midiPath`: its rendered loop when the file holds
// exactly the `shipped` bytes and the loop is there; empty otherwise (a player's own tune, or
// a changed one, is synthesised).
std::string ChooseRenderedLoop(const std::string& midiPath, std::span<const uint8_t> shipped);

}  // namespace marovane
