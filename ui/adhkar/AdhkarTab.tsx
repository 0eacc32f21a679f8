import { useState } from "preact/hooks";
import { adhkarCategory, type AdhkarCategoryId } from "./adhkar";
import { AdhkarCategoryView } from "./AdhkarCategoryView";
import { AdhkarList } from "./AdhkarList";
import type { AdhkarStores } from "./stores";
import "./adhkar.css";

/** The collections, or one open collection; the frame keeps it mounted, so the choice survives tab changes. */
export function AdhkarTab({ stores }: { stores: AdhkarStores }) {
  const [openId, setOpenId] = useState<AdhkarCategoryId | null>(null);
  return openId ? (
    <AdhkarCategoryView
      category={adhkarCategory(openId)}
      stores={stores}
      back={() => setOpenId(null)}
    />
  ) : (
    <AdhkarList open={setOpenId} />
  );
}
