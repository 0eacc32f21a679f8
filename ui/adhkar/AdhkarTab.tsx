import { useState } from "preact/hooks";
import { StorageNotice, type StorageTexts } from "../app/screens/StorageNotice";
import { adhkarCategory, type AdhkarCategoryId } from "./adhkar";
import { AdhkarCategoryView } from "./AdhkarCategoryView";
import { AdhkarList } from "./AdhkarList";
import type { AdhkarStores } from "./stores";
import "./adhkar.css";

export const ADHKAR_STORAGE_TEXTS: StorageTexts = {
  unsaved: "تعذّر حفظ حجم خط الأذكار على هذا الجهاز، فاختيارك سارٍ حتى إغلاق نورفيا فقط.",
  setAside: "تعذّرت قراءة حجم خط الأذكار المحفوظ، فحُفظت نسخة منه جانبًا وعاد الخط إلى حجمه المعتاد.",
};

/** The collections, or one open collection; the frame keeps it mounted, so the choice survives tab changes. */
export function AdhkarTab({ stores }: { stores: AdhkarStores }) {
  const [openId, setOpenId] = useState<AdhkarCategoryId | null>(null);
  return (
    <>
      <StorageNotice health={stores.prefs.health} texts={ADHKAR_STORAGE_TEXTS} placement="page" />
      {openId ? (
        <AdhkarCategoryView
          category={adhkarCategory(openId)}
          stores={stores}
          back={() => setOpenId(null)}
        />
      ) : (
        <AdhkarList open={setOpenId} />
      )}
    </>
  );
}
