import { render } from "preact";
import "../assets/style.css";
import { AppFrame } from "./AppFrame";
import { startInterface } from "./startup";

void startInterface(() => render(<AppFrame />, document.getElementById("root")!));
