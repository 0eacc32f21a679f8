/*
 * Plays one sound file through GStreamer on the default audio output and reports how the playback
 * goes. Starting opens the output by itself first, checks the file, hands the opened sink to a
 * playbin and then blocks until the pipeline is really playing or has failed. From then on the
 * caller polls: the pipeline leaves its errors and its end of stream on the bus, and polling picks
 * them up without waiting. The state lives in one owned pipeline object, whose destructor shuts
 * the elements down, so an early return on failure releases the device as well.
 */
#include "alarms/adhan_playback.h"

#include <algorithm>
#include <cstring>

#include <gst/gst.h>

#include "common/file_probe.h"

namespace noorvia {
namespace {

// playbin's GstPlayFlags: audio only, volume applied in software.
constexpr int PLAY_FLAG_AUDIO = 0x2;
// Without the soft volume flag, playbin uses a sink's own volume control where there is one, which
// could change a level outside this playback.
constexpr int PLAY_FLAG_SOFT_VOLUME = 0x10;
// A healthy pipeline reaches PLAYING in milliseconds; this only bounds a wedged one.
constexpr GstClockTime START_TIMEOUT = 10 * GST_SECOND;

// Gives back one reference, so a GstPtr must be filled with a reference it owns, not with a
// floating or borrowed one.
struct GstObjectUnref {
  void operator()(gpointer object) const { gst_object_unref(object); }
};
template <typename T> using GstPtr = std::unique_ptr<T, GstObjectUnref>;

struct MessageUnref {
  void operator()(GstMessage* message) const { gst_message_unref(message); }
};
using MessagePtr = std::unique_ptr<GstMessage, MessageUnref>;

struct GFreeDeleter {
  void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// Accepts error and warning messages; whatever is not an error is parsed as a warning, so no other
// type may be passed. The parse calls hand over both the error and the debug string, which are
// freed here after the text has been copied.
std::string errorText(GstMessage* message) {
  GError* error = nullptr;
  gchar* debug = nullptr;
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
    gst_message_parse_error(message, &error, &debug);
  else
    gst_message_parse_warning(message, &error, &debug);
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  g_free(debug);
  return text;
}

// Takes ownership of the error and frees it. A null error gives "unknown error".
std::string errorText(GError* error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// autoaudiosink does not fail without an audio server: it quietly picks a fake sink.
// Bring it to READY on a private bus (so the warning that explains why is kept) and
// refuse a fake child.
std::expected<void, std::string> openDefaultOutput(GstElement* sink) {
  GstPtr<GstBus> probe(gst_bus_new());
  gst_element_set_bus(sink, probe.get());
  // Going to READY is what makes autoaudiosink choose its real sink and open the device, so both
  // the result and the chosen child can be examined afterwards.
  const GstStateChangeReturn changed = gst_element_set_state(sink, GST_STATE_READY);

  std::string reason;
  while (MessagePtr message{
      gst_bus_pop_filtered(probe.get(), GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_WARNING))}) {
    // The first message is kept as the reason; the loop still drains the rest.
    if (reason.empty())
      reason = errorText(message.get());
  }
  // Detached before the probe bus goes out of scope and before playbin brings a bus of its own.
  gst_element_set_bus(sink, nullptr);
  if (changed == GST_STATE_CHANGE_FAILURE)
    return std::unexpected("cannot open the audio output" + (reason.empty() ? "" : ": " + reason));

  bool fake = false;
  GstIterator* children = gst_bin_iterate_elements(GST_BIN(sink));
  GValue item = G_VALUE_INIT;
  while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
    // Both the element and its factory are borrowed here: the GValue holds the element's reference
    // until it is reset below.
    GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
    if (factory &&
        std::strcmp(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fakesink") == 0)
      fake = true;
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(children);
  if (fake)
    return std::unexpected("no audio output device" + (reason.empty() ? "" : ": " + reason));
  return {};
}

} // namespace

// Elements must be in the NULL state before their last reference goes. The destructor body runs
// before the members are released, so both state changes happen while the references are still
// held.
struct AdhanPlayback::Pipeline {
  GstPtr<GstElement> sink;
  GstPtr<GstElement> playbin;
  GstPtr<GstBus> bus;

  ~Pipeline() {
    if (playbin)
      gst_element_set_state(playbin.get(), GST_STATE_NULL);
    // The sink was opened on its own before playbin took it; close it in any case.
    if (sink)
      gst_element_set_state(sink.get(), GST_STATE_NULL);
  }
};

// Cheap after the first call; a failure is reported with every playback.
std::expected<void, std::string> initAudio() {
  GError* error = nullptr;
  if (!gst_init_check(nullptr, nullptr, &error))
    return std::unexpected(errorText(error));
  return {};
}

// The moves and the destructor are defined here because Pipeline is complete only in this file,
// and unique_ptr needs the full type to delete it. A moved-from object has no pipeline, so neither
// poll() nor stop() may be called on it.
AdhanPlayback::AdhanPlayback(std::unique_ptr<Pipeline> pipeline) : pipeline_(std::move(pipeline)) {}
AdhanPlayback::AdhanPlayback(AdhanPlayback&&) noexcept = default;
AdhanPlayback& AdhanPlayback::operator=(AdhanPlayback&&) noexcept = default;
AdhanPlayback::~AdhanPlayback() = default;

std::expected<AdhanPlayback, std::string> AdhanPlayback::start(const std::string& path,
                                                               float volume) {
  if (auto ready = initAudio(); !ready)
    return std::unexpected(ready.error());
  // From here on, every early return destroys p and so closes whatever has been opened.
  auto p = std::make_unique<Pipeline>();

  GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
  if (!sink)
    return std::unexpected(std::string("the GStreamer element autoaudiosink is missing"));
  // A new element comes with a floating reference. Sinking it makes the reference ours; otherwise
  // playbin would claim it later and the pointer would release one it does not own.
  p->sink.reset(GST_ELEMENT(gst_object_ref_sink(sink)));
  if (auto opened = openDefaultOutput(p->sink.get()); !opened)
    return std::unexpected(opened.error());

  // Checked after the output, so when both the device and the file are missing, the device is the
  // error reported.
  if (auto unreadable = checkReadable(path))
    return std::unexpected(path + ": " + unreadable.message());

  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  GstElement* videoSink = gst_element_factory_make("fakesink", nullptr);
  // One of the two may exist without the other; a floating element is sunk first and then
  // released.
  if (!playbin || !videoSink) {
    if (playbin)
      gst_object_unref(gst_object_ref_sink(playbin));
    if (videoSink)
      gst_object_unref(gst_object_ref_sink(videoSink));
    return std::unexpected(std::string("the GStreamer elements playbin/fakesink are missing"));
  }
  p->playbin.reset(GST_ELEMENT(gst_object_ref_sink(playbin)));

  GError* uriError = nullptr;
  GCharPtr uri(gst_filename_to_uri(path.c_str(), &uriError));
  if (!uri)
    return std::unexpected(path + ": " + errorText(uriError));

  // A volume of 1.5 plays as 1.0 and -0.2 as 0.0. The value stays a double because the property is
  // one, and g_object_set reads its variable arguments by the property's type.
  const double clamped = std::clamp(static_cast<double>(volume), 0.0, 1.0);
  // A video sink that discards: a file with a picture stream must never autoplug a real one.
  g_object_set(playbin, "uri", uri.get(), "flags", PLAY_FLAG_AUDIO | PLAY_FLAG_SOFT_VOLUME,
               "video-sink", videoSink, "audio-sink", p->sink.get(), "volume", clamped, nullptr);
  p->bus.reset(gst_element_get_bus(playbin));

  // Success here usually means that the change goes on asynchronously, hence the wait below.
  if (gst_element_set_state(playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    // The reason, if any, is on the bus.
    MessagePtr message{gst_bus_pop_filtered(p->bus.get(), GST_MESSAGE_ERROR)};
    return std::unexpected(message ? errorText(message.get())
                                   : std::string("playback could not start"));
  }

  // One fixed deadline for the whole wait, so a stream of messages cannot extend it: after 4 s of
  // them, the next wait lasts at most 6 s.
  const GstClockTime deadline = gst_util_get_timestamp() + START_TIMEOUT;
  for (;;) {
    const GstClockTime now = gst_util_get_timestamp();
    if (now >= deadline)
      return std::unexpected(std::string("playback did not start within 10 s"));
    MessagePtr message{
        gst_bus_timed_pop_filtered(p->bus.get(), deadline - now,
                                   GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_STATE_CHANGED))};
    // No message means the wait ran out; the check at the top of the loop then ends it.
    if (!message)
      continue;
    if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR)
      return std::unexpected(errorText(message.get()));
    // The elements inside playbin report their own state changes on the same bus, and one of them
    // may be playing before the whole pipeline is.
    if (GST_MESSAGE_SRC(message.get()) != GST_OBJECT(playbin))
      continue;
    GstState newState;
    gst_message_parse_state_changed(message.get(), nullptr, &newState, nullptr);
    // The steps through READY and PAUSED are passed over.
    if (newState == GST_STATE_PLAYING)
      break;
  }
  return AdhanPlayback(std::move(p));
}

// The first error or end of stream found decides the result, so the loop body runs at most once.
// The message is consumed: after Finished, a further call can answer Playing again, so the caller
// must act on the first Finished.
std::expected<AdhanPlayback::Progress, std::string> AdhanPlayback::poll() {
  while (MessagePtr message{gst_bus_pop_filtered(
      pipeline_->bus.get(), GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS))}) {
    if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR)
      return std::unexpected(errorText(message.get()));
    return Progress::Finished;
  }
  return Progress::Playing;
}

void AdhanPlayback::stop() {
  // PAUSED rather than NULL, because NULL would close the device.
  gst_element_set_state(pipeline_->playbin.get(), GST_STATE_PAUSED);
}

} // namespace noorvia
