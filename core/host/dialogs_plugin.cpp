/*
 * Provides the open, save and message dialogs as asynchronous bridge commands. A call first claims
 * the slot shared by the three commands; then a show function turns the decoded arguments into
 * dialog options and starts the dialog. The dialog's callback later answers through the wrapped
 * responder, which frees the slot and passes the result on to the page.
 */
#include "host/dialogs_plugin.h"

#include <memory>
#include <optional>
#include <string>

#include "common/bridge_contract.generated.h"
#include "host/dialogs.h"

namespace noorvia::host {
namespace {

// The error texts are fragments that decodeArgs puts after "expected ". One malformed filter
// refuses the whole argument, while an empty array gives an empty list.
std::expected<std::vector<FileFilter>, std::string> decodeFilters(const Json& value) {
  if (!value.is_array())
    return std::unexpected("an array of filters");
  std::vector<FileFilter> filters;
  for (const Json& f : value) {
    // The order matters: indexing a const Json by a key it lacks is undefined, so contains guards
    // each lookup.
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string() ||
        !f.contains("extensions") || !f["extensions"].is_array())
      return std::unexpected("filters of the form {name: string, extensions: string[]}");
    FileFilter filter{f["name"].get<std::string>(), {}};
    for (const Json& ext : f["extensions"]) {
      if (!ext.is_string())
        return std::unexpected("key `extensions`: an array of strings");
      filter.extensions.push_back(ext.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

// Options the page may leave out or send as null; they decode to std::optional<T>. `type` names
// the value as the contract does, without the null.
template <class T>
ArgSpec optionalArg(std::string name, std::string type,
                    std::function<std::expected<T, std::string>(const Json&)> decode) {
  return ArgSpec{
      std::move(name), true,
      [decode = std::move(decode)](const Json& value) -> std::expected<DecodedArg, std::string> {
        // Null is settled before `decode` is called, so the decoders passed in need not handle it.
        // This also serves left-out arguments, which decodeArgs decodes as null. Both paths box a
        // std::optional<T>, the type Args::get has to name.
        if (value.is_null())
          return DecodedArg(std::in_place, std::any(std::optional<T>()));
        auto decoded = decode(value);
        if (!decoded)
          return std::unexpected(decoded.error());
        return DecodedArg(std::in_place, std::any(std::optional<T>(std::move(*decoded))));
      },
      std::move(type) + " | null"};
}

ArgSpec optionalBoolArg(std::string name) {
  return optionalArg<bool>(std::move(name), "boolean",
                           [](const Json& v) -> std::expected<bool, std::string> {
                             if (!v.is_boolean())
                               return std::unexpected("a boolean");
                             return v.get<bool>();
                           });
}

// One modal dialog at a time: a page asking again while one is up (or asking thirty times at
// once) is told so, rather than stacking windows the user must dismiss one by one. Main thread.
class DialogSlot {
public:
  // The responder to hand the dialog, or nothing when another is up (then refused here).
  std::optional<Responder> take(Responder respond) const {
    // The flag is a plain bool, so taking and freeing the slot must stay on one thread.
    if (*open_) {
      respond(std::unexpected(std::string("another dialog is open")));
      return std::nullopt;
    }
    *open_ = true;
    // The wrapper holds its own reference to the flag, because the dialog answers after take has
    // returned. It clears the flag before responding, so a new dialog asked for during the
    // response is not refused. Until it is called the slot stays taken, so every outcome of a
    // dialog has to reach it, cancelling included.
    return [open = open_, respond = std::move(respond)](CommandResult result) {
      *open = false;
      respond(std::move(result));
    };
  }

private:
  // Shared, so that the copies of the slot held by the three commands see one flag; a plain member
  // would give each command its own.
  std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
};

CommandResult writeText(const std::string& path, const std::string& content) {
  auto written = writeWholeFile(path, content);
  if (!written)
    return std::unexpected(written.error());
  return Json(path);
}

// Absent, null and "" all come out as the empty string, so callers cannot tell them apart.
std::string optionalText(const Args& args, const char* name) {
  return args.get<std::optional<std::string>>(name).value_or("");
}

// For commands that declare `filters`; for others get throws std::bad_any_cast.
std::vector<FileFilter> optionalFilters(const Args& args) {
  return args.get<std::optional<std::vector<FileFilter>>>("filters").value_or(
      std::vector<FileFilter>{});
}

void showOpen(const DialogLabels& labels, const Args& args, Responder respond) {
  OpenDialogOptions options;
  options.title = optionalText(args, "title");
  options.cancelLabel = labels.cancel;
  options.acceptLabel = labels.open;
  options.multiple = args.get<std::optional<bool>>("multiple").value_or(false);
  options.directory = args.get<std::optional<bool>>("directory").value_or(false);
  options.filters = optionalFilters(args);
  // `multiple` is copied into the callback, which runs after this function has returned. It
  // decides the shape of the answer: one chosen path /a gives ["/a"] when it is set and "/a" when
  // it is not.
  openFileDialog(options, [respond = std::move(respond),
                           multiple = options.multiple](std::vector<std::string> paths) {
    if (paths.empty())
      return respond(Json(nullptr));
    respond(multiple ? Json(paths) : Json(paths.front()));
  });
}

void showSave(const DialogLabels& labels, const Args& args, Responder respond) {
  SaveDialogOptions options;
  options.title = optionalText(args, "title");
  options.cancelLabel = labels.cancel;
  options.acceptLabel = labels.save;
  options.suggestedName = args.get<std::string>("fileName");
  options.filters = optionalFilters(args);
  // The text is copied into the callback now and written once a path is chosen. A failed write
  // rejects the call with its error text.
  saveFileDialog(options, [respond = std::move(respond),
                           content = args.get<std::string>("content")](const std::string& path) {
    if (path.empty())
      return respond(Json(nullptr));
    respond(writeText(path, content));
  });
}

void showMessage(const DialogLabels& labels, const Args& args, Responder respond) {
  auto text = [&](const char* name) { return optionalText(args, name); };
  // The fields are filled by position and are all strings, so a changed order in
  // MessageDialogOptions would still compile. An empty okLabel falls back to the default label
  // just as a missing one does.
  messageDialog({args.get<std::string>("message"), text("title"), text("kind"),
                 text("okLabel").empty() ? labels.ok : text("okLabel"), text("cancelLabel")},
                [respond = std::move(respond)](bool ok) { respond(Json(ok)); });
}

// A dialog's command: refused while another dialog is up, else `show` with a responder that
// frees the slot.
AsyncRun dialogCommand(const DialogSlot& slot, const DialogLabels& labels,
                       void (*show)(const DialogLabels&, const Args&, Responder)) {
  // Slot and labels are captured by copy because the command outlives the references it was built
  // from. When the slot is taken, take has already answered the call, so nothing more is done
  // here.
  return [slot, labels, show](const Args& args, CommandContext&, Responder asked) {
    if (auto respond = slot.take(std::move(asked)))
      show(labels, args, std::move(*respond));
  };
}

} // namespace

Plugin dialogsPlugin(const DialogLabels& labels) {
  ArgSpec filters = optionalArg<std::vector<FileFilter>>("filters", "FileFilter[]", decodeFilters);
  // One slot per plugin, handed to all three commands, so an open message box also blocks the file
  // dialogs.
  DialogSlot slot;
  return Plugin{
      "dialog",
      {
          {contract::command::PLUGIN_DIALOG_OPEN,
           {optionalStringArg("title"), optionalBoolArg("multiple"), optionalBoolArg("directory"),
            filters},
           dialogCommand(slot, labels, showOpen)},
          {contract::command::PLUGIN_DIALOG_SAVE,
           {optionalStringArg("title"), stringArg("fileName"), stringArg("content"), filters},
           dialogCommand(slot, labels, showSave)},
          {contract::command::PLUGIN_DIALOG_MESSAGE,
           {stringArg("message"), optionalStringArg("title"), optionalStringArg("kind"),
            optionalStringArg("okLabel"), optionalStringArg("cancelLabel")},
           dialogCommand(slot, labels, showMessage)},
      },
      nullptr};
}

} // namespace noorvia::host
