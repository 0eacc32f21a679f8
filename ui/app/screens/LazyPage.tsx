// A page whose code is fetched the first time it opens, so the program's start does not carry it.
import type { FunctionComponent } from "preact";
import { useEffect, useState } from "preact/hooks";
import { PageHead } from "./PageHead";

export interface LazyPageProps<P> {
  title: string;
  back: () => void;
  /** Fetches the page's module and picks its component; called once per opening. */
  load: () => Promise<FunctionComponent<P>>;
  props: P;
}

export function LazyPage<P>({ title, back, load, props }: LazyPageProps<P>) {
  const [loaded, setLoaded] = useState<{ page?: FunctionComponent<P>; error?: unknown }>({});
  useEffect(() => {
    let open = true;
    load().then(
      (page) => open && setLoaded({ page }),
      (error: unknown) => open && setLoaded({ error }),
    );
    return () => {
      open = false;
    };
  }, []);
  // a module that cannot be fetched fails like a page that cannot be drawn
  // eslint-disable-next-line @typescript-eslint/only-throw-error -- whatever the import rejected with
  if (loaded.error) throw loaded.error;
  const Page = loaded.page;
  if (Page) return <Page {...(props as P & object)} />;
  return (
    <div class="page" aria-busy="true">
      <PageHead title={title} back={back} />
    </div>
  );
}
