// Cases that need the page: driven through WebKitWebDriver and the bridge.
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { createServer as createNetServer, type AddressInfo } from "node:net";
import { join } from "node:path";
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { run, runOk, waitFor } from "./harness/commands";
import { env } from "./harness/env";
import { NotificationMonitor } from "./harness/notifications";
import { startApp, webProcessOf } from "./harness/processes";
import { trayMenuClick, trayTooltip, TrayWatcher } from "./harness/tray";
import { Session, startShown } from "./harness/webdriver";
import { closeWindow, dialogWindow, typeInto, waitForWindow } from "./harness/windows";

let session: Session;
afterEach(stopEverything);

describe("window and tray", () => {
  test("closing hides the window; the page keeps running and its state while hidden", async () => {
    const watcher = await TrayWatcher.start();
    session = await Session.start([]);
    const item = await watcher.waitForItem(session.pid);
    const shown = await waitForWindow(session.pid, "shown", (w) => w.mapped);
    await session.execute(
      "window.__ticks = 0; window.__timer = setInterval(() => window.__ticks++, 100);",
    );

    await closeWindow(shown.id);
    await waitForWindow(session.pid, "hidden by the close request", (w) => !w.mapped);
    const before = await session.execute<number>("return window.__ticks");
    // 2 s hidden: an unthrottled 100 ms timer fires about 20 times, a throttled one at most 2
    await waitFor(
      "2 s of timer ticks while hidden",
      async () => (await session.execute<number>("return window.__ticks")) >= before + 15,
      4000,
    );
    expect((await waitForWindow(session.pid, "still hidden", () => true)).mapped).toBe(false);

    await trayMenuClick(item, "إظهار نورفيا");
    await waitForWindow(session.pid, "shown again", (w) => w.mapped);
    expect(await session.execute("return typeof window.__timer")).toBe("number"); // same page, not reloaded
  });

  test("a burst of calls past the bound is refused as busy in the page, and every call is answered", async () => {
    session = await Session.start(["--hidden"]);
    await session.navigate("app://main/e2e-blank");
    const answers = await session.executeAsync<Record<string, number>>(
      `const done = arguments[arguments.length - 1];
      const calls = [];
      for (let i = 0; i < 300; i++)
        calls.push(window.__noorviaHost.invoke("is_adhan_playing").then(() => "answered", (e) => String(e)));
      Promise.all(calls).then((all) => {
        const counts = {};
        for (const a of all) counts[a] = (counts[a] ?? 0) + 1;
        done(counts);
      });`,
    );
    expect(answers).toEqual({
      answered: 256,
      "busy: too many calls are waiting; try again": 44,
    });
    expect(await session.invoke("is_adhan_playing")).toEqual({
      ok: true,
      value: false,
    });
  });

  test("set_tray_tooltip replaces the whole tooltip", async () => {
    const watcher = await TrayWatcher.start();
    session = await Session.start([]);
    const item = await watcher.waitForItem(session.pid);
    // the interface keeps its own text in the tooltip; it is the first replacement
    await waitFor("the interface's tooltip", async () =>
      (await trayTooltip(item)).startsWith("نورفيا —"),
    );

    // a page of the same origin without the interface, so nothing else writes the tooltip
    await session.navigate("app://main/e2e-blank");
    for (const text of ["الظهر بعد ٢:٠٥", "x"]) {
      expect(await session.invoke("set_tray_tooltip", { text })).toEqual({
        ok: true,
        value: null,
      });
      expect(await trayTooltip(item)).toBe(text);
    }
    expect((await session.invoke("set_tray_tooltip", {})).ok).toBe(false);
    expect(await trayTooltip(item)).toBe("x");
  });
});

describe("navigation", () => {
  /** The desktop's default browser for web links: a script that notes each address. */
  function installBrowser(): string {
    const opened = join(env.work, "opened-links");
    const script = join(env.work, "e2e-browser");
    writeFileSync(script, `#!/bin/sh\necho "$1" >> "${opened}"\n`, {
      mode: 0o755,
    });
    const applications = join(env.work, "data", "applications");
    mkdirSync(applications, { recursive: true });
    writeFileSync(
      join(applications, "e2e-browser.desktop"),
      `[Desktop Entry]\nType=Application\nName=E2E browser\nExec=${script} %u\n` +
        "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n",
    );
    writeFileSync(
      join(env.work, "config", "mimeapps.list"),
      "[Default Applications]\nx-scheme-handler/http=e2e-browser.desktop\n" +
        "x-scheme-handler/https=e2e-browser.desktop\n",
    );
    return opened;
  }

  /** A loopback TCP listener that counts the connections it is offered. */
  async function connectionCounter(): Promise<{
    base: string;
    connections(): number;
    close(): void;
  }> {
    let connections = 0;
    const server = createNetServer((socket) => {
      connections++;
      socket.destroy();
    });
    await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
    const { port } = server.address() as AddressInfo;
    return {
      base: `http://127.0.0.1:${port}`,
      connections: () => connections,
      close: () => server.close(),
    };
  }

  test("only the user's click on a web link reaches the browser; nothing else leaves the page", async () => {
    const opened = installBrowser();
    const remote = await connectionCounter();
    session = await Session.start([]);
    const page = await session.execute<string>("return location.href");
    // What a page could do without the user: each aims at the loopback listener.
    await session.execute(
      `const base = arguments[0];
      const add = (html) => document.body.insertAdjacentHTML("beforeend", html);
      add('<link rel="preconnect" href="' + base + '/preconnect">');
      add('<link rel="dns-prefetch" href="' + base + '/dns">');
      add('<a id="e2e-unclicked" target="_blank" href="' + base + '/unclicked">x</a>');
      for (const method of ["get", "post"]) {
        add('<form id="e2e-' + method + '" method="' + method + '" action="' + base + '/form-' +
          method + '"><input name="q" value="1"></form>');
        document.getElementById("e2e-" + method).submit();
      }
      const refresh = document.createElement("meta");
      refresh.httpEquiv = "refresh";
      refresh.content = "0;url=" + base + "/refresh";
      document.head.append(refresh);
      window.open(base + "/window-open");
      location.href = base + "/script";`,
      [remote.base],
    );
    // Then two links the user clicks: one in the page, one asking for a window of its own.
    await session.execute(
      `const base = arguments[0];
      for (const [id, path, target, top] of [["e2e-link", "/clicked", "", 0], ["e2e-new-window", "/new", "_blank", 80]]) {
        const a = document.createElement("a");
        a.id = id; a.href = base + path; a.target = target; a.textContent = "link";
        a.style = "position:fixed;left:0;z-index:99999;padding:1em;background:white;top:" + top + "px";
        document.body.append(a);
      }`,
      [remote.base],
    );
    await session.click("#e2e-link");
    await session.click("#e2e-new-window");
    await waitFor(
      "both clicked links in the browser",
      () => existsSync(opened) && readFileSync(opened, "utf8").includes("/new\n"),
    );
    expect(readFileSync(opened, "utf8")).toBe(`${remote.base}/clicked\n${remote.base}/new\n`);
    expect(remote.connections()).toBe(0);
    expect(await session.execute<string>("return location.href")).toBe(page);
    expect(await session.execute("return !!window.__noorviaHost")).toBe(true);
    remote.close();
  });

  test("a crashed web process is replaced and an alarm due meanwhile still fires", async () => {
    const notifications = await NotificationMonitor.start();
    session = await Session.start(["--hidden"]);
    await session.navigate("app://main/e2e-blank");
    const title = "تنبيه أثناء غياب الصفحة";
    await session.invoke("set_preferences", {
      prefs: { volume: 0, showWindowOnAdhan: false },
    });
    await session.invoke("set_schedule", {
      alarms: [
        {
          id: 990_101,
          triggerAt: Date.now() + 1000,
          kind: "reminder",
          event: "fajr",
          title,
          body: "",
          sound: null,
          url: null,
        },
      ],
    });
    const crashed = webProcessOf(session.pid);
    expect(crashed).toBeDefined();
    process.kill(crashed!, "SIGKILL");
    await notifications.waitFor(title, 12_000);
    await waitFor("a new web process", () => {
      const next = webProcessOf(session.pid);
      return next !== undefined && next !== crashed;
    });
    await notifications.stop();
  });

  test("after a web-process crash the page is drawn again, with one line in the log", async () => {
    const app = startApp([]);
    const firstFrames = () => app.output().split("noorvia:first-frame").length - 1;
    await waitFor("the first frame", () => firstFrames() === 1, 20_000);
    process.kill(webProcessOf(app.pid)!, "SIGKILL");
    await waitFor("the page drawn again", () => firstFrames() === 2, 20_000);
    expect(app.output().match(/web process crashed; reloading the page/g)).toHaveLength(1);
  });
});

describe("facilities", () => {
  /** Starts a bridge call in the page without waiting for it; `answer()` polls its outcome. */
  async function startCall(cmd: string, args: object): Promise<{ answer(): Promise<unknown> }> {
    await session.execute(
      `window.__outcome = undefined;
       window.__noorviaHost.invoke(arguments[0], arguments[1]).then(
         (value) => (window.__outcome = { value }), (error) => (window.__outcome = { error: String(error) }));`,
      [cmd, args as never],
    );
    return {
      answer: () =>
        waitFor(`the answer to ${cmd}`, () =>
          session.execute<unknown>("return window.__outcome ?? false"),
        ),
    };
  }

  test("the question box answers true for its OK button and false when dismissed", async () => {
    ({ session } = await startShown());
    for (const [keys, value] of [
      [["Return"], true],
      [["Escape"], false],
    ] as const) {
      const call = await startCall("plugin:dialog|message", {
        message: "إلغاء التنزيل؟",
        title: "نورفيا",
        kind: "warning",
        okLabel: "نعم",
        cancelLabel: "إلغاء",
      });
      const dialog = await waitFor("the question box", () => dialogWindow(session.pid));
      // A second request while the box is up is refused, not stacked on it.
      const second = await session.execute<unknown>(
        `return window.__noorviaHost.invoke("plugin:dialog|message", { message: "ثانية" }).then(
           (value) => ({ value }), (error) => ({ error: String(error) }));`,
      );
      expect(second).toEqual({ error: "another dialog is open" });
      await typeInto(dialog, [...keys]);
      expect(await call.answer()).toEqual({ value });
      await waitFor(
        "the question box to close",
        async () => (await dialogWindow(session.pid)) === undefined,
      );
    }
  });

  test("the file dialog carries the page's title, returns the chosen path, and null when cancelled", async () => {
    const sound = join(env.work, "home", "fajr adhan.mp3"); // xdotool types ASCII reliably
    writeFileSync(sound, "not really audio");
    ({ session } = await startShown());
    const filters = [{ name: "ملفات صوتية", extensions: ["mp3", "wav", "ogg", "m4a", "flac"] }];

    const title = "صوت أذان الفجر: اختيار ملف من الجهاز";
    let call = await startCall("plugin:dialog|open", {
      title,
      multiple: false,
      directory: false,
      filters,
    });
    let dialog = await waitFor("the file dialog", () => dialogWindow(session.pid));
    expect((await runOk("xprop", ["-id", dialog, "_NET_WM_NAME"])).trim()).toBe(
      `_NET_WM_NAME(UTF8_STRING) = "${title}"`,
    );
    await typeInto(dialog, ["ctrl+l"]);
    await typeInto(dialog, sound);
    // the location entry completes the name in the background and may take the first Enter
    await waitFor(
      "the typed path to be accepted",
      async () => {
        const open = await dialogWindow(session.pid);
        if (open) await typeInto(open, ["Return"]);
        return (await session.execute<unknown>("return window.__outcome ?? false")) !== false;
      },
      10_000,
      1000,
    );
    expect(await call.answer()).toEqual({ value: sound });
    await waitFor(
      "the file dialog to close",
      async () => (await dialogWindow(session.pid)) === undefined,
    );

    call = await startCall("plugin:dialog|open", {
      multiple: false,
      directory: false,
      filters,
    });
    dialog = await waitFor("the file dialog", () => dialogWindow(session.pid));
    await typeInto(dialog, ["Escape"]);
    expect(await call.answer()).toEqual({ value: null });
  });

  test("start with the system writes, reports and removes a valid autostart entry", async () => {
    session = await Session.start(["--hidden"]);
    // the interface applies its saved setting at start; a blank page leaves the entry to the test
    await session.navigate("app://main/e2e-blank");
    const entry = join(env.work, "config", "autostart", "com.zarqelvo.noorvia.desktop");
    for (const enabled of [false, true, false]) {
      const command = enabled ? "plugin:autostart|enable" : "plugin:autostart|disable";
      expect(await session.invoke(command)).toEqual({ ok: true, value: null });
      expect(await session.invoke("plugin:autostart|is_enabled")).toEqual({
        ok: true,
        value: enabled,
      });
      expect(existsSync(entry)).toBe(enabled);
      if (!enabled) continue;
      expect(readFileSync(entry, "utf8")).toContain(
        `\nTryExec=${env.bin}\nExec=${env.bin} --hidden\n`,
      );
      expect(readFileSync(entry, "utf8")).toContain("\nName=نورفيا\n");
      expect((await run("desktop-file-validate", [entry])).code).toBe(0);
    }
  });

  test("an entry left naming a removed program counts as off, and a start with the switch on writes it for the running program", async () => {
    const entry = join(env.work, "config", "autostart", "com.zarqelvo.noorvia.desktop");
    mkdirSync(join(env.work, "config", "autostart"), { recursive: true });
    session = await Session.start(["--hidden"]);
    // the interface writes its entry at start; once it has, a blank page applies nothing more
    await waitFor("the entry written at start", () => existsSync(entry));
    await session.navigate("app://main/e2e-blank");
    const gone = join(env.work, "removed", "noorvia-desktop");
    writeFileSync(
      entry,
      `[Desktop Entry]\nType=Application\nName=Noorvia\nExec=${gone} --hidden\n`,
    );
    expect(await session.invoke("plugin:autostart|is_enabled")).toEqual({
      ok: true,
      value: false,
    });
    await session.end();

    // the stored switch is on (the default): the interface rewrites the entry at start
    session = await Session.start(["--hidden"]);
    await waitFor("the entry rewritten", () =>
      readFileSync(entry, "utf8").includes(`\nExec=${env.bin} --hidden\n`),
    );
    expect(readFileSync(entry, "utf8")).toContain(`\nTryExec=${env.bin}\n`);
    expect(await session.invoke("plugin:autostart|is_enabled")).toEqual({
      ok: true,
      value: true,
    });
  });
});

describe("notifications", () => {
  test("permission is granted by the running daemon and a notification reaches it", async () => {
    const monitor = await NotificationMonitor.start();
    session = await Session.start(["--hidden"]);
    expect(await session.invoke("plugin:notification|is_permission_granted")).toEqual({
      ok: true,
      value: true,
    });
    expect(await session.invoke("plugin:notification|request_permission")).toEqual({
      ok: true,
      value: "granted",
    });

    const title = `حان وقت صلاة المغرب ${Date.now()}`;
    expect(
      await session.invoke("plugin:notification|notify", {
        title,
        body: "المغرب ٦:١٢ م",
      }),
    ).toEqual({
      ok: true,
      value: null,
    });
    const seen = await monitor.waitFor(title);
    expect(seen).toMatchObject({
      appName: "نورفيا",
      body: "المغرب ٦:١٢ م",
      hasImage: true,
    });
  });
});

describe("content policy and local files", () => {
  let server: Server | undefined;
  afterEach(() => server?.close());

  /** Loads `url` into a new <img> or <audio>; "load" or "error". */
  function load(kind: "img" | "audio", url: string): Promise<string> {
    return session.executeAsync<string>(
      `const [kind, url, done] = arguments;
       const el = document.createElement(kind);
       const finish = (result) => { el.remove(); done(result); };
       el.addEventListener(kind === "img" ? "load" : "loadedmetadata", () => finish("load"));
       el.addEventListener("error", () => finish("error"));
       if (kind === "audio") el.preload = "auto";
       el.src = url;
       document.body.append(el);
       if (kind === "audio") el.load();`,
      [kind, url],
    );
  }

  test("no image or media from another origin; local files only below recitations", async () => {
    const requests: string[] = [];
    server = createServer((req, res) => {
      requests.push(req.url ?? "");
      res.writeHead(200, { "content-type": "image/png" }).end(readFileSync(icon));
    });
    await new Promise<void>((ok) => server!.listen(0, "127.0.0.1", ok));
    const origin = `http://127.0.0.1:${(server.address() as { port: number }).port}`;

    // an image in the recitations folder and one beside it
    const icon = join(import.meta.dirname, "../../packaging/icons/noorvia-32.png");
    const appData = join(env.work, "data", "com.zarqelvo.noorvia");
    const inside = join(appData, "recitations", "test-reciter", "001001.png");
    const outside = join(appData, "outside.png");
    mkdirSync(join(appData, "recitations", "test-reciter"), {
      recursive: true,
    });
    writeFileSync(inside, readFileSync(icon));
    writeFileSync(outside, readFileSync(icon));

    session = await Session.start(["--hidden"]);
    const fileUrl = (path: string) =>
      `appfile://localhost${path.split("/").map(encodeURIComponent).join("/")}`;

    expect(await load("img", `${origin}/remote.png`)).toBe("error");
    expect(await load("audio", `${origin}/remote.mp3`)).toBe("error");
    expect(requests).toEqual([]);

    expect(await load("img", fileUrl(inside))).toBe("load");
    expect(await load("img", fileUrl(outside))).toBe("error");
    expect(
      await load("img", fileUrl(inside).replace("/test-reciter/001001.png", "/../outside.png")),
    ).toBe("error");
  });
});

describe("rendering", () => {
  /** Shared objects mapped into a process, by path. */
  function mappedFiles(pid: number): string[] {
    return readFileSync(`/proc/${pid}/maps`, "utf8")
      .split("\n")
      .map((line) => line.split(/\s+/).slice(5).join(" "))
      .filter((path) => path.startsWith("/"));
  }

  function childrenOf(pid: number): number[] {
    return readdirSync("/proc")
      .filter((entry) => /^\d+$/.test(entry))
      .map(Number)
      .filter((child) => {
        try {
          const stat = readFileSync(`/proc/${child}/stat`, "utf8");
          return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) === pid;
        } catch {
          return false;
        }
      });
  }

  test("the program's process loads no GL driver; the web process has one and a clean environment", async () => {
    session = await Session.start([]);
    await waitFor("the home screen", () =>
      session.execute("return !!document.querySelector('.tab-bar')"),
    );
    const gl = (path: string) => /\/dri\/|libLLVM|libEGL_mesa|libGLX_mesa/.test(path);
    expect(mappedFiles(session.pid).filter(gl)).toEqual([]);

    const web = childrenOf(session.pid).find((child) =>
      readFileSync(`/proc/${child}/comm`, "utf8").startsWith("WebKitWebProces"),
    );
    expect(web).toBeDefined();
    expect(mappedFiles(web!).some((path) => path.includes("libEGL_mesa"))).toBe(true);
    const environment = readFileSync(`/proc/${web}/environ`, "utf8").split("\0");
    expect(
      environment.filter((entry) => /^(GDK_GL|__EGL_VENDOR_LIBRARY_FILENAMES)=/.test(entry)),
    ).toEqual([]);
  });
});
