#pragma once
// The recitation store's commands: download_recitation, cancel_recitation_download,
// delete_recitation_files, recitation_paths. Each captures the service it is built from.
#include <memory>
#include <string_view>
#include <vector>

#include "host/commands.h"
#include "recitations/recitation_service.h"

namespace noorvia {

// Emitted with {key, done, total} as a download advances.
inline constexpr std::string_view RECITATION_PROGRESS_EVENT = "recitation-progress";

std::vector<host::CommandEntry> recitationCommands(std::shared_ptr<RecitationService> service);

} // namespace noorvia
