#pragma once

namespace Tovik {

class PlayerDataMgr;

// Points the framework's links at this manager's save and at the language
// table, and lets new games start in the device's language. The manager's
// Init calls it before it loads, since a new save asks for the language.
void InstallFrameworkLinks(PlayerDataMgr& mgr);

}  // namespace Tovik
