#pragma once
// One playback of one file on the system's default audio output, on GStreamer.
// A fresh pipeline per playback, so a changed default device is followed; the
// device is held from start() until the object is destroyed. Audio thread only.
#include <expected>
#include <memory>
#include <string>

namespace noorvia {

class AdhanPlayback {
public:
  enum class Progress { Playing, Finished };

  // Opens the output, opens and decodes the file, and returns once the sound plays.
  // Errors: the missing output device, "<path>: <system message>", or the decoder's message.
  static std::expected<AdhanPlayback, std::string> start(const std::string& path, float volume);

  AdhanPlayback(AdhanPlayback&&) noexcept;
  AdhanPlayback& operator=(AdhanPlayback&&) noexcept;
  ~AdhanPlayback(); // releases the pipeline and the output device

  // Reads what the pipeline reported since the last call, without waiting.
  // Finished once the whole sound has played; an error during playback is returned as such.
  std::expected<Progress, std::string> poll();

  // Silences the output at once; the device stays open until destruction.
  void stop();

private:
  struct Pipeline;
  explicit AdhanPlayback(std::unique_ptr<Pipeline> pipeline);
  std::unique_ptr<Pipeline> pipeline_;
};

} // namespace noorvia
