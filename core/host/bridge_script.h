#pragma once
// The page side of the bridge: two scripts injected at document start into the main frame.
//
// The message handler exists only in a script world of the bridge's own (BRIDGE_WORLD), which
// the page's scripts cannot reach. The script there is the one door to the core: it takes call
// messages from the page as strings in cancelable "noorvia-call" DOM events, and posts one only
// while it is within the core's bounds (MAX_WAITING_CALLS calls not yet answered, their text at
// most MAX_WAITING_BYTES, each message at most MAX_BRIDGE_MESSAGE_BYTES). A call past them is
// refused by cancelling its event, before any of its text is read, so whatever the page does,
// no more than the bound waits in WebKit or in the core, and a refused message costs nothing.
// The core settles calls and sends events by evaluating window.__noorviaCore in that world;
// answers and events go on to the page as strings in "noorvia-answer" and "noorvia-event"
// events. Only strings cross: a DOM event's object detail would be copied between worlds.
//
// In the page's world, window.__noorviaHost is the interface's door, speaking those events; a
// cancelled call is rejected with the core's own words for it.
#include <string>

#include "common/json_text.h"
#include "host/bridge_dispatch.h"
#include "host/bridge_messages.h"

namespace noorvia::host {

inline constexpr const char* BRIDGE_MESSAGE_HANDLER = "noorvia";
inline constexpr const char* BRIDGE_WORLD = "noorvia-bridge";

inline constexpr const char* PAGE_BRIDGE_SCRIPT_BODY = R"JS(
  if (window.__noorviaHost) return;
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;
  const received = (handle) => (event) => {
    if (typeof event.detail === "string") handle(...JSON.parse(event.detail));
  };
  window.addEventListener("noorvia-answer", received((id, ok, value) => {
    const call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    (ok ? call.resolve : call.reject)(value);
  }));
  window.addEventListener("noorvia-event", received((event, payload) => {
    const subscribers = listeners.get(event);
    if (!subscribers) return;
    for (const { handler } of [...subscribers]) {
      try {
        handler(payload);
      } catch (error) {
        console.error(error);
      }
    }
  }));
  const host = {
    invoke(cmd, args) {
      return new Promise((resolve, reject) => {
        const id = nextId++;
        let text;
        try {
          text = JSON.stringify({ id, cmd, args: args === undefined ? {} : args });
        } catch (error) {
          reject(String(error));
          return;
        }
        pending.set(id, { resolve, reject });
        if (!window.dispatchEvent(new CustomEvent("noorvia-call", { detail: text, cancelable: true }))) {
          pending.delete(id);
          reject(text.length > maxMessageUnits ? tooLarge : busy);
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
  Object.defineProperty(window, "__noorviaHost", { value: Object.freeze(host) });
)JS";

// The bridge world's script, given its bounds in UTF-16 units: a message's bytes are never
// fewer than its units, so a bound on units holds the bytes within three times it.
inline constexpr const char* BRIDGE_WORLD_SCRIPT_BODY = R"JS(
  if (window.__noorviaCore) return;
  const channel = window.webkit.messageHandlers.noorvia;
  // The units of each call posted and not yet answered, by id.
  const waiting = new Map();
  let waitingUnits = 0;
  const answer = (id, ok, value) =>
    window.dispatchEvent(new CustomEvent("noorvia-answer", { detail: JSON.stringify([id, ok, value]) }));
  window.addEventListener("noorvia-call", (event) => {
    const text = event.detail;
    if (typeof text !== "string") return;
    if (text.length > maxMessageUnits || waiting.size >= maxWaitingCalls ||
        waitingUnits + text.length > maxWaitingUnits) {
      event.preventDefault();
      return;
    }
    // The id leads the message, as the page writes it; a message without one, or with the id of
    // a call still waiting, names no caller that could be answered.
    const head = /^\{"id":(0|[1-9][0-9]{0,14})[,}]/.exec(text);
    const id = head ? Number(head[1]) : undefined;
    if (id === undefined || waiting.has(id)) {
      event.preventDefault();
      return;
    }
    waiting.set(id, text.length);
    waitingUnits += text.length;
    try {
      channel.postMessage(text);
    } catch (error) {
      core.settle(id, false, String(error));
    }
  });
  const core = {
    settle(id, ok, value) {
      const units = waiting.get(id);
      if (units === undefined) return;
      waiting.delete(id);
      waitingUnits -= units;
      answer(id, ok, value);
    },
    emit(event, payload) {
      window.dispatchEvent(new CustomEvent("noorvia-event", { detail: JSON.stringify([event, payload]) }));
    },
  };
  Object.defineProperty(window, "__noorviaCore", { value: Object.freeze(core) });
)JS";

// Each script takes the bounds as arguments of the function it is the body of, so the page
// side holds the very numbers and words the core uses.
inline std::string withBridgeBounds(const char* body) {
  const std::string tooLarge =
      "invalid bridge message: larger than " + std::to_string(MAX_BRIDGE_MESSAGE_BYTES) + " bytes";
  return std::string("((maxWaitingCalls, maxWaitingUnits, maxMessageUnits, busy, tooLarge) => {") +
         body + "})(" + std::to_string(MAX_WAITING_CALLS) + "," +
         std::to_string(MAX_WAITING_BYTES) + "," + std::to_string(MAX_BRIDGE_MESSAGE_BYTES) + "," +
         dumpJson(Json(BRIDGE_BUSY)) + "," + dumpJson(Json(tooLarge)) + ");";
}

inline std::string pageBridgeScript() {
  return withBridgeBounds(PAGE_BRIDGE_SCRIPT_BODY);
}
inline std::string bridgeWorldScript() {
  return withBridgeBounds(BRIDGE_WORLD_SCRIPT_BODY);
}

} // namespace noorvia::host
