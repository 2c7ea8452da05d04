// The voice bank, the two play operations, and the music loop.
#include "app/lunko_u.h"

namespace marovane {

void TMarovaneFm::OpenVoice(const std::string& name, int i) {
  const auto wav = Res.Find("WAV", name);  // a missing clip throws, naming it
  Voices[static_cast<size_t>(i)] = true;
  StartupWork([this, i, wav] { Plat.LoadClip(i, wav); });
}

void TMarovaneFm::PlayVoice(Voice v) {
  // A new clip cuts off the one that sounds; a clip that cannot play stays silent.
  Plat.StopClip();
  Plat.PlayClip(static_cast<int>(v));
}

void TMarovaneFm::PlayVoiceOr(bool flag, Voice a, Voice b, Voice c) {
  if (flag)
    PlayVoice(a);
  else
    PlayVoice(Random(2) == 0 ? b : c);
}

void TMarovaneFm::StopVoice() { Plat.StopClip(); }

void TMarovaneFm::StartMusic(const std::string& base) {
  // Mended: the whole path is kept, however long: a long folder name never silences the music.
  const std::string path = ExeDir + base + ".mid";
  MidiPresent = Plat.FileExists(path);
  if (!MidiPresent) return;  // no music file, no music, no message
  // Later warnings wait for this step's own, which opening the music may give.
  if (deferUnseen_) Plat.HoldWarnings(true);
  StartupWork([this, path] {
    std::string error;
    if (!Plat.OpenMusic(path, error)) {
      // Mended: a file that cannot be played means no music; the game goes on.
      Plat.WarnAhead("Marovane: cannot play " + path + ": " + error);
      MidiPresent = false;
    } else {
      Plat.PlayMusic();
    }
    Plat.HoldWarnings(false);
  });
}

void TMarovaneFm::MediaPlayer1Notify() {
  if (!Closing && MidiPresent) Plat.PlayMusic();
}

}  // namespace marovane
