#pragma once
// The file-open and save dialogs and the question box. All return at once and answer later,
// on the GTK main thread, once the user has chosen; run them on that thread only.
#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace noorvia::host {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions; // without the dot, matched in any letter case
};

struct OpenDialogOptions {
  std::string title;
  std::string cancelLabel;
  std::string acceptLabel;
  bool multiple = false;
  bool directory = false;
  std::vector<FileFilter> filters;
};

// The chosen paths; empty when the dialog was cancelled.
void openFileDialog(const OpenDialogOptions& options,
                    std::function<void(std::vector<std::string>)> done);

struct SaveDialogOptions {
  std::string title;
  std::string cancelLabel;
  std::string acceptLabel;
  std::string suggestedName; // the name first offered, in the user's documents folder
  std::vector<FileFilter> filters;
};

// The chosen path (the user has confirmed replacing an existing file); empty when cancelled.
void saveFileDialog(const SaveDialogOptions& options, std::function<void(std::string)> done);

struct MessageDialogOptions {
  std::string message;
  std::string title;
  std::string kind;        // "info", "warning" or "error"
  std::string okLabel;     // required
  std::string cancelLabel; // empty: only the OK button
};

// True exactly when the OK button was chosen.
void messageDialog(const MessageDialogOptions& options, std::function<void(bool)> done);

// Writes `content` as the whole of the file at `path` (a save dialog's choice): the whole text or
// nothing, written beside the file and renamed over it. Any thread.
std::expected<void, std::string> writeWholeFile(const std::string& path,
                                                const std::string& content);

} // namespace noorvia::host
