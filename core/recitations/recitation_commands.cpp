#include "recitations/recitation_commands.h"

#include <functional>

#include "common/bridge_contract.generated.h"
#include "recitations/verse_names.h"

namespace noorvia {
namespace {

using host::Args;
using host::CommandContext;
using host::CommandResult;

using Files = std::vector<std::string>;

// Keys are checked before anything keeps them: a key is small and has one form.
CommandResult invalidKey() {
  return std::unexpected(std::string("invalid download key"));
}

// Runs `use` on the stored folder of the call's "reciter"; a reciter with nothing stored has an
// empty folder.
CommandResult withReciterFolder(const RecitationService& service, const Args& args,
                                const std::function<Json(const ReciterFolder&)>& use) {
  auto folder = ReciterFolder::open(service.dataDir, args.get<std::string>("reciter"),
                                    ReciterFolder::Missing::isEmpty);
  if (!folder)
    return std::unexpected(folder.error());
  return use(*folder);
}

} // namespace

std::vector<host::CommandEntry> recitationCommands(std::shared_ptr<RecitationService> service) {
  return {
      {contract::command::DOWNLOAD_RECITATION,
       {host::stringArg("key"), host::stringArg("reciter"), host::stringArg("folder"),
        host::stringArrayArg("files")},
       host::AsyncRun([service](const Args& args, CommandContext& context,
                                host::Responder respond) {
         if (!isDownloadKey(args.get<std::string>("key"))) {
           respond(invalidKey());
           return;
         }
         DownloadRequest request{.key = args.get<std::string>("key"),
                                 .reciter = args.get<std::string>("reciter"),
                                 .folder = args.get<std::string>("folder"),
                                 .files = args.get<Files>("files")};
         // The application handle and the service outlive the workers: stop() joins them
         // before either goes. A job must not own the service, or the last owner could be a
         // worker that would then join itself.
         host::AppHandle* app = &context.app;
         // registered now, so that a cancel reaches it while it waits for a worker
         auto pending =
             std::make_shared<RecitationDownloads::Pending>(service->downloads, request.key);
         service->workers.post([service = service.get(), app, request = std::move(request),
                                pending = std::move(pending),
                                respond = std::move(respond)]() mutable {
           auto finished = downloadRecitation(
               request, service->dataDir, service->server, *pending,
               [app](std::string payload) {
                 app->emit(contract::event::RECITATION_PROGRESS, std::move(payload));
               },
               service->quitting);
           pending.reset(); // a new download of this key may start once the page has the answer
           respond(finished ? CommandResult(Json(*finished)) : std::unexpected(finished.error()));
         });
       })},
      {contract::command::CANCEL_RECITATION_DOWNLOAD,
       {host::stringArg("key")},
       host::SyncRun([service](const Args& args, CommandContext&) -> CommandResult {
         if (!isDownloadKey(args.get<std::string>("key")))
           return invalidKey();
         service->downloads.requestCancel(args.get<std::string>("key"));
         return Json();
       })},
      {contract::command::DELETE_RECITATION_FILES,
       {host::stringArg("reciter"), host::stringArrayArg("files")},
       host::SyncRun([service](const Args& args, CommandContext&) -> CommandResult {
         return withReciterFolder(*service, args, [&](const ReciterFolder& folder) {
           deleteVerseFiles(folder, args.get<Files>("files"));
           return Json();
         });
       })},
      {contract::command::RECITATION_PATHS,
       {host::stringArg("reciter"), host::stringArrayArg("files")},
       host::SyncRun([service](const Args& args, CommandContext&) -> CommandResult {
         return withReciterFolder(*service, args, [&](const ReciterFolder& folder) {
           Json paths = Json::array();
           for (auto& path : storedVersePaths(folder, args.get<Files>("files")))
             paths.push_back(path ? Json(*path) : Json());
           return paths;
         });
       })},
  };
}

} // namespace noorvia
