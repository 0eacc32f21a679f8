#pragma once
// The page side of the bridge, injected at document start into the main frame.
// window.__noorviaHost is the interface's door; window.__noorviaCore is what the native
// side calls to settle a call or deliver an event. The script holds no more calls waiting for
// an answer than the core keeps (MAX_WAITING_CALLS, bridge_dispatch.h): past that a call is
// refused with the core's busy answer without being posted, so a burst of calls never piles up
// on its way to the core.

namespace noorvia::host {

inline constexpr const char* BRIDGE_MESSAGE_HANDLER = "noorvia";

inline constexpr const char* BRIDGE_SCRIPT = R"JS((() => {
  if (window.__noorviaHost) return;
  const channel = window.webkit.messageHandlers.noorvia;
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;
  const host = {
    invoke(cmd, args) {
      return new Promise((resolve, reject) => {
        if (pending.size >= 256) {
          reject("busy: too many calls are waiting; try again");
          return;
        }
        const id = nextId++;
        pending.set(id, { resolve, reject });
        try {
          channel.postMessage(JSON.stringify({ id, cmd, args: args === undefined ? {} : args }));
        } catch (error) {
          pending.delete(id);
          reject(String(error));
        }
      });
    },
    listen(event, handler) {
      let subscribers = listeners.get(event);
      if (!subscribers) listeners.set(event, (subscribers = new Set()));
      // One record per subscription, so the same handler may subscribe twice.
      const subscription = { handler };
      subscribers.add(subscription);
      return Promise.resolve(() => subscribers.delete(subscription));
    },
  };
  const core = {
    settle(id, ok, value) {
      const call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      (ok ? call.resolve : call.reject)(value);
    },
    emit(event, payload) {
      const subscribers = listeners.get(event);
      if (!subscribers) return;
      for (const { handler } of [...subscribers]) {
        try {
          handler(payload);
        } catch (error) {
          console.error(error);
        }
      }
    },
  };
  Object.defineProperty(window, "__noorviaHost", { value: Object.freeze(host) });
  Object.defineProperty(window, "__noorviaCore", { value: Object.freeze(core) });
})();)JS";

} // namespace noorvia::host
