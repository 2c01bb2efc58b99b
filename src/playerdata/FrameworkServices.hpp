#pragma once

namespace Tovik {

class PlayerDataMgr;

// Points the framework's services (GameServices: the price checks, the sound
// switches, the language and its table row) at this manager and its save,
// and lets new games start in the device's language. The manager's
// Init calls it before it loads, since a new save asks for the language.
void InstallFrameworkServices(PlayerDataMgr& mgr);

}  // namespace Tovik
