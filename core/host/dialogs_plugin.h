#pragma once
#include "host/commands.h"

namespace noorvia::host {

// "plugin:dialog|open" {multiple, directory, filters:[{name, extensions}]} → the chosen path
// (an array of paths when `multiple`), or null when cancelled;
// "plugin:dialog|message" {message, title, kind, okLabel, cancelLabel} → true when OK was chosen.
Plugin dialogsPlugin();

} // namespace noorvia::host
