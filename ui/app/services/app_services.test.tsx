// @vitest-environment happy-dom
import { act, cleanup } from "@testing-library/preact";
import { afterEach, describe, expect, it } from "vitest";
import { useBridgeEvent } from "./app_services";
import { createTestServices, renderWithServices } from "../testing/test_services";

afterEach(cleanup);

describe("useBridgeEvent", () => {
  function Watcher({ seen, tag }: { seen: string[]; tag: string }) {
    useBridgeEvent("adhan-state", (on) => seen.push(`${tag}:${on}`));
    return null;
  }
  const flush = () => act(() => Promise.resolve());

  it("hands each event to the latest handler and stops listening when unmounted", async () => {
    const services = createTestServices();
    const seen: string[] = [];
    const view = renderWithServices(<Watcher seen={seen} tag="a" />, services);
    await flush();
    services.host.emit("adhan-state", true);
    view.rerender(<Watcher seen={seen} tag="b" />);
    await flush();
    services.host.emit("adhan-state", false);
    view.unmount();
    services.host.emit("adhan-state", true);
    expect(seen).toEqual(["a:true", "b:false"]);
  });

  it("drops a subscription that arrives after the component is gone", async () => {
    const services = createTestServices();
    const seen: string[] = [];
    renderWithServices(<Watcher seen={seen} tag="a" />, services).unmount();
    await flush();
    services.host.emit("adhan-state", true);
    expect(seen).toEqual([]);
  });
});
