// The adhan's events as the page receives them.
import type { Session } from "./webdriver";

export type PageEvent = [name: string, payload: unknown];

/** From now on, keeps every "adhan" and "adhan-state" event the page receives. */
export async function recordAdhanEvents(session: Session): Promise<void> {
  await session.execute(`
    window.__adhanEvents = [];
    for (const name of ["adhan", "adhan-state"])
      window.__noorviaHost.listen(name, (payload) => window.__adhanEvents.push([name, payload]));`);
}

/** The events kept since `recordAdhanEvents`, in order. */
export const adhanEvents = (session: Session) =>
  session.execute<PageEvent[]>("return window.__adhanEvents");
