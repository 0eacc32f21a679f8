#include "host/bridge_dispatch.h"

#include <memory>
#include <utility>

namespace noorvia::host {

BridgeDispatcher::BridgeDispatcher(const CommandRegistry& registry, CommandContext& context,
                                   Settle settle, ToMain toMain)
    : registry_(registry), context_(context), settle_(std::move(settle)),
      toMain_(std::move(toMain)) {}

void BridgeDispatcher::receive(std::string text) {
  // One reader thread, and the main loop runs what it is handed in order: calls keep theirs.
  reader_.post([this, text = std::move(text)] {
    auto prepared = prepareBridgeMessage(text, registry_);
    if (!prepared)
      return;
    toMain_([this, call = std::make_shared<PreparedCall>(std::move(*prepared))] {
      runPreparedCall(std::move(*call), context_, settle_);
    });
  });
}

} // namespace noorvia::host
