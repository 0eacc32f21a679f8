/*
 * Stopping sets the quit flag before the worker pool shuts down; destruction runs that same stop
 * again.
 */
#include "recitations/recitation_service.h"

namespace noorvia {

RecitationService::RecitationService(DataDir dataDir, RecitationServer server)
    : dataDir(std::move(dataDir)), server(std::move(server)) {}

RecitationService::~RecitationService() {
  stop();
}

void RecitationService::stop() {
  quitting = true;
  workers.shutdown();
}

} // namespace noorvia
