#pragma once
// A media player on the session bus (the MPRIS interfaces), present only while a sound plays,
// so that the media keys and the desktop's media controls can stop it. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "host/app_handle.h"

namespace noorvia::host {

// "org.mpris.MediaPlayer2." and the last part of the desktop entry's id, lower-cased.
std::string mediaPlayerBusName(const std::string& desktopEntry);

class MediaPlayerPresence {
public:
  // Asks for the player's name on the session bus and serves the player once it has the bus;
  // nothing when there is no session bus. Stop, Pause and PlayPause call `onStop`.
  MediaPlayerPresence(MediaPlayerInfo info, std::function<void()> onStop);
  MediaPlayerPresence(const MediaPlayerPresence&) = delete;
  MediaPlayerPresence& operator=(const MediaPlayerPresence&) = delete;
  ~MediaPlayerPresence(); // leaves the bus

  struct State;

private:
  std::unique_ptr<State> state_;
};

} // namespace noorvia::host
