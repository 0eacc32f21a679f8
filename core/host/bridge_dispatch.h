#pragma once
// Keeps the reading of the page's call messages off the event loop. Each message is parsed and
// its arguments decoded on a worker thread of its own; only the decoded call comes back to the
// main thread, where it runs. Calls run in the order the page posted them.
#include <functional>
#include <string>

#include "common/worker_pool.h"
#include "host/bridge_messages.h"

namespace noorvia::host {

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
  const CommandRegistry& registry_;
  CommandContext& context_;
  Settle settle_;
  ToMain toMain_;
  WorkerPool reader_{1, "bridge-reader"}; // last: stopped before the rest goes
};

} // namespace noorvia::host
