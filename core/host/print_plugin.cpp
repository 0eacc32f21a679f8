/*
 * Builds the "print" plugin, whose two commands share one busy flag. A command claims the flag,
 * starts the print and returns; the completion callback frees the flag and answers the page. The
 * flag sits behind a shared pointer because the handlers and the pending callbacks each hold a
 * copy of it and outlive this function's scope.
 */
#include "host/print_plugin.h"

#include <memory>

#include "common/bridge_contract.generated.h"
#include "host/page_print.h"

namespace noorvia::host {

Plugin printPlugin() {
  // One print at a time: the page's layout is the document until the print is done.
  auto busy = std::make_shared<bool>(false);
  // Claims the flag, or sends the refusal itself; on false the caller must return without
  // answering again.
  auto start = [busy](Responder& respond) {
    if (*busy) {
      respond(std::unexpected(std::string("another print is running")));
      return false;
    }
    *busy = true;
    return true;
  };
  return Plugin{
      "print",
      {
          {contract::command::PLUGIN_PRINT_DIALOG,
           {stringArg("jobName")},
           AsyncRun([busy, start](const Args& args, CommandContext&, Responder respond) {
             if (!start(respond))
               return;
             printWithDialog(args.get<std::string>("jobName"),
                             [busy, respond](std::expected<PrintOutcome, std::string> outcome) {
                               *busy = false;
                               // The flag is already free here, so a page that reacts to the
                               // answer, even an error, can print again at once.
                               if (!outcome)
                                 return respond(std::unexpected(outcome.error()));
                               // A cancelled dialog is a normal answer of false, not an error.
                               respond(Json(*outcome == PrintOutcome::Printed));
                             });
           })},
          {contract::command::PLUGIN_PRINT_PDF,
           {stringArg("fileName")},
           AsyncRun([busy, start](const Args& args, CommandContext&, Responder respond) {
             if (!start(respond))
               return;
             // Chosen only after the claim, so a refused request looks for no name. The callback
             // keeps the path because the name may differ from the one asked for, and the page
             // needs the final one.
             std::string path = freePdfPath(args.get<std::string>("fileName"));
             printToPdf(path, [busy, respond, path](std::expected<void, std::string> written) {
               *busy = false;
               if (!written)
                 return respond(std::unexpected(written.error()));
               respond(Json(path));
             });
           })},
      },
      nullptr};
}

} // namespace noorvia::host
