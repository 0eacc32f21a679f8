import { render } from "preact";

function Root() {
  return <main class="placeholder">نورفيا</main>;
}

render(<Root />, document.getElementById("root")!);
