#pragma once
// Printing the page the main window shows, on A4 portrait: through the system's print dialog
// (which can also print to a file), or straight into a PDF file with no dialog. Both answer on
// the GTK main thread once the pages are written; run them on that thread only. The dialog is
// modal and runs its own loop until it is answered, so the window keeps drawing meanwhile.
#include <expected>
#include <functional>
#include <string>

namespace noorvia::host {

enum class PrintOutcome { Printed, Cancelled };

// `jobName` names the print job (and the file the dialog offers when printing to a file).
void printWithDialog(const std::string& jobName,
                     std::function<void(std::expected<PrintOutcome, std::string>)> done);

// Writes the page to `path` as PDF; answers once the file is complete.
void printToPdf(const std::string& path,
                std::function<void(std::expected<void, std::string>)> done);

// A path in the user's documents folder (the home folder when there is none) for `fileName`:
// its last component only, ".pdf" added when missing, " (2)", " (3)" … before the extension
// while the name is taken.
std::string freePdfPath(const std::string& fileName);

} // namespace noorvia::host
