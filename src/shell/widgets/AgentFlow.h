#pragma once

namespace reten {

class Contribuy;
class MDIForm1;

// The agent's way between the browser and the editors: the browser asks the
// main window for an editor of the selected agent, the main window opens it,
// and what the editor saved and its closing come back to the browser. Hands
// the browser to the main window, which shows it.
void connectBrowser(MDIForm1 &window, Contribuy *browser);

} // namespace reten
