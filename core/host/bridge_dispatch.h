#pragma once
// Keeps the reading of the page's call messages off the event loop. Each message is parsed and
// its arguments decoded on a worker thread of its own; only the decoded call comes back to the
// main thread, where it runs. Calls run in the order the page posted them.
//
// What waits (messages not yet read, calls not yet run) is bounded: past the bound a new
// message is answered at once with BRIDGE_BUSY (when its id leads it, as the page's bridge
// writes it) and dropped, so a page posting faster than calls run cannot grow the program's
// memory or hold up the main loop.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include "common/worker_pool.h"
#include "host/bridge_messages.h"

namespace noorvia::host {

// The interface waits on each call it makes and posts a handful at a time.
inline constexpr std::size_t MAX_WAITING_CALLS = 256;
// Room for a few messages of the largest size (MAX_BRIDGE_MESSAGE_BYTES) at once.
inline constexpr std::size_t MAX_WAITING_BYTES = 8 * MAX_BRIDGE_MESSAGE_BYTES;
inline constexpr const char* BRIDGE_BUSY = "busy: too many calls are waiting; try again";

class BridgeDispatcher {
public:
  // Hands a task to the main thread, where it runs only while the dispatcher lives. Any thread.
  using ToMain = std::function<void(std::function<void()>)>;

  // The registry must be complete and, with the context, outlive the dispatcher.
  BridgeDispatcher(const CommandRegistry& registry, CommandContext& context, Settle settle,
                   ToMain toMain);
  BridgeDispatcher(const BridgeDispatcher&) = delete;
  BridgeDispatcher& operator=(const BridgeDispatcher&) = delete;
  // Waits for a message being read; the ones still queued are dropped.
  ~BridgeDispatcher() = default;

  // One message as the page posted it. Main thread.
  void receive(std::string text);

private:
  bool hasRoomFor(std::size_t bytes) const;
  void release(std::size_t bytes);

  const CommandRegistry& registry_;
  CommandContext& context_;
  Settle settle_;
  ToMain toMain_;
  // Messages received and not yet run or dropped, and their text's size. Added on the main
  // thread, released there or on the reader.
  std::atomic<std::size_t> waitingCalls_{0};
  std::atomic<std::size_t> waitingBytes_{0};
  WorkerPool reader_{1, "bridge-reader"}; // last: stopped before the rest goes
};

} // namespace noorvia::host
