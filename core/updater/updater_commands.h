#pragma once
// The updater facility on the bridge:
//   "plugin:updater|check" → null, or {version, currentVersion, date, body, rawJson};
//   "plugin:updater|download_and_install" → null once the new tree is in place (the page then
//   asks "plugin:process|relaunch"), with "updater-download" events on the way:
//   {"event":"Started","data":{"contentLength":N}}, {"event":"Progress","data":{"chunkLength":N}},
//   {"event":"Finished","data":{}}.
// Network work and installing run on the updater's own worker.
#include <memory>

#include "host/commands.h"
#include "updater/updater_service.h"

namespace noorvia {

host::Plugin updaterPlugin(std::shared_ptr<UpdaterService> service);

} // namespace noorvia
