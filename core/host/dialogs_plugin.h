#pragma once
#include <string>

#include "host/commands.h"

namespace noorvia::host {

// "plugin:dialog|open" {multiple, directory, filters:[{name, extensions}]} → the chosen path
// (an array of paths when `multiple`), or null when cancelled;
// "plugin:dialog|save" {title, fileName, content, filters} → the path the text `content` was
// written to (replacing the file there), or null when cancelled;
// "plugin:dialog|message" {message, title, kind, okLabel, cancelLabel} → true when OK was chosen.
// The labels the framework's own buttons carry; okLabel, when the page gives one, wins.
struct DialogLabels {
  std::string cancel;
  std::string open;
  std::string save;
  std::string ok;
};
Plugin dialogsPlugin(const DialogLabels& labels);

} // namespace noorvia::host
