import { render } from "preact";
import "../assets/style.css";
import { AppFrame } from "./AppFrame";
import { startInterface } from "./startup";

/** Read by the start-up benchmark: the first frame painted with the home screen in it. */
export const FIRST_FRAME_MARK = "noorvia:first-frame";

void startInterface(() => {
  render(<AppFrame />, document.getElementById("root")!);
  // the callback of the next frame runs once the frame with the home screen has been painted
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      performance.mark(FIRST_FRAME_MARK);
      console.info(`${FIRST_FRAME_MARK} ${Date.now()}`);
    }),
  );
});
