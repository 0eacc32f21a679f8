// A context that must be provided: its hook throws when a component is drawn outside the provider,
// so a screen never runs on a missing service.
import { createContext } from "preact";
import { useContext } from "preact/hooks";

/** The provider and the hook of a context whose value every consumer needs. */
export function requiredContext<T>(providerName: string) {
  const context = createContext<T | null>(null);
  const use = (): T => {
    const value = useContext(context);
    if (!value) throw new Error(`drawn outside ${providerName}`);
    return value;
  };
  return [context.Provider, use] as const;
}
