// Test helper: the services a page gets from its entry point, over a recording fake host and
// the settings stored in the test's local storage at the moment of the call.
import { render, type RenderResult } from "@testing-library/preact";
import type { ComponentChildren, VNode } from "preact";
import { ServicesProvider, type AppServices } from "../services/app_services";
import { createBridge } from "../services/bridge";
import { createFakeNativeHost, type FakeAnswers, type FakeNativeHost } from "./fake_native_host";
import { createSettingsStore } from "../models/settings";
import { createSyncStore } from "../models/sync_state";

export interface TestServices extends AppServices {
  host: FakeNativeHost;
}

export function createTestServices(answers: FakeAnswers = {}): TestServices {
  const host = createFakeNativeHost(answers);
  return {
    host,
    bridge: createBridge(host),
    settings: createSettingsStore(),
    sync: createSyncStore(),
  };
}

export function renderWithServices(ui: VNode, services: AppServices): RenderResult {
  const wrapper = ({ children }: { children?: ComponentChildren }) => (
    <ServicesProvider value={services}>{children}</ServicesProvider>
  );
  return render(ui, { wrapper });
}
