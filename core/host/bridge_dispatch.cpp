#include "host/bridge_dispatch.h"

#include <memory>
#include <utility>

namespace noorvia::host {

BridgeDispatcher::BridgeDispatcher(const CommandRegistry& registry, CommandContext& context,
                                   Settle settle, ToMain toMain)
    : registry_(registry), context_(context), settle_(std::move(settle)),
      toMain_(std::move(toMain)) {}

bool BridgeDispatcher::hasRoomFor(std::size_t bytes) const {
  return waitingCalls_ < MAX_WAITING_CALLS && bytes <= MAX_WAITING_BYTES &&
         waitingBytes_ <= MAX_WAITING_BYTES - bytes;
}

void BridgeDispatcher::release(std::size_t bytes) {
  waitingCalls_ -= 1;
  waitingBytes_ -= bytes;
}

void BridgeDispatcher::receive(std::string text) {
  const std::size_t bytes = text.size();
  if (!hasRoomFor(bytes)) {
    // Read no further than the head: scanning every refused message would cost the main loop
    // the time the bound is there to save. A message without its id up front is dropped.
    if (auto id = leadingCallId(text))
      settle_(*id, std::unexpected(std::string(BRIDGE_BUSY)));
    return;
  }
  waitingCalls_ += 1;
  waitingBytes_ += bytes;
  // One reader thread, and the main loop runs what it is handed in order: calls keep theirs.
  reader_.post([this, bytes, text = std::move(text)] {
    auto prepared = prepareBridgeMessage(text, registry_);
    if (!prepared) {
      release(bytes);
      return;
    }
    toMain_([this, bytes, call = std::make_shared<PreparedCall>(std::move(*prepared))] {
      release(bytes);
      runPreparedCall(std::move(*call), context_, settle_);
    });
  });
}

} // namespace noorvia::host
