#pragma once
#include "host/commands.h"

namespace noorvia::host {

// "plugin:print|dialog" {jobName} → true once printed, false when the dialog was cancelled;
// "plugin:print|pdf" {fileName} → the path of the PDF written into the documents folder
// (page_print.h), without any dialog.
Plugin printPlugin();

} // namespace noorvia::host
