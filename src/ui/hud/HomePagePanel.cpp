// The panel is named only in data (its template and the UI root's preload
// list); this unit links its registration into the library.
#include "ui/hud/HomePagePanel.hpp"
