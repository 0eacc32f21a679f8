// A full disk: small RAM file systems the cases mount where the machine allows it.
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync } from "node:fs";
import { runOk } from "./commands";
import { env } from "./env";

/**
 * Whether this machine lets the cases mount a file system of their own (root or
 * CAP_SYS_ADMIN); the reason when it does not.
 */
export function mountRefusal(): string | undefined {
  const probe = `${env.work}/mount-probe`;
  mkdirSync(probe, { recursive: true });
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=64k", "tmpfs", probe], {
      stdio: "pipe",
    });
    execFileSync("umount", [probe], { stdio: "pipe" });
    return undefined;
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  } finally {
    rmSync(probe, { recursive: true, force: true });
  }
}

/** A small RAM file system on `dir` (made if missing): it runs out of space at `bytes`. */
export class SmallDisk {
  private constructor(readonly dir: string) {}

  static async mount(dir: string, bytes: number): Promise<SmallDisk> {
    mkdirSync(dir, { recursive: true });
    await runOk("mount", ["-t", "tmpfs", "-o", `size=${bytes}`, "tmpfs", dir]);
    const disk = new SmallDisk(dir);
    mountedDisks.add(disk);
    return disk;
  }

  /** Grows or shrinks it, keeping what it holds. */
  async resize(bytes: number): Promise<void> {
    await runOk("mount", ["-o", `remount,size=${bytes}`, this.dir]);
  }

  /** Bytes still free. */
  async free(): Promise<number> {
    const out = await runOk("df", ["-B1", "--output=avail", this.dir]);
    return Number(out.trim().split("\n").at(-1));
  }

  async unmount(): Promise<void> {
    mountedDisks.delete(this);
    await runOk("umount", [this.dir]);
  }
}

const mountedDisks = new Set<SmallDisk>();

/** Unmounts every disk a case left mounted (after the programs using them have ended). */
export async function unmountDisks(): Promise<void> {
  for (const disk of [...mountedDisks]) await disk.unmount();
}
