#pragma once
// The recitation store's commands: download_recitation, cancel_recitation_download,
// delete_recitation_files, recitation_paths. Each captures the service it is built from.
#include <memory>
#include <vector>

#include "host/commands.h"
#include "recitations/recitation_service.h"

namespace noorvia {

std::vector<host::CommandEntry> recitationCommands(std::shared_ptr<RecitationService> service);

} // namespace noorvia
