/*
 * Shows GTK file and message dialogs without blocking, and writes whole files. Each dialog
 * function builds its dialog, shows it and returns; connectResponse() later passes the answer to
 * the caller's callback and destroys the dialog. Anything but acceptance gives an empty list, an
 * empty path or false, so the callback also hears of a cancelled dialog.
 */
#include "host/dialogs.h"

#include <gtk/gtk.h>

#include <cctype>
#include <utility>

namespace noorvia::host {
namespace {

// Dialogs sit over the window the user was looking at, when there is one.
GtkWindow* parentWindow() {
  // Stays null when no toplevel is visible, and the dialog then opens without a parent.
  GtkWindow* fallback = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l; l = l->next) {
    GtkWindow* w = GTK_WINDOW(l->data);
    if (gtk_window_get_window_type(w) != GTK_WINDOW_TOPLEVEL ||
        !gtk_widget_get_visible(GTK_WIDGET(w)))
      continue;
    // The active window replaces an earlier candidate and ends the search; otherwise the first
    // visible one is kept.
    if (gtk_window_is_active(w)) {
      fallback = w;
      break;
    }
    if (!fallback)
      fallback = w;
  }
  // Frees the list only, as the windows belong to GTK.
  g_list_free(windows);
  return fallback;
}

// GTK 3 patterns are case-sensitive: "mp3" becomes "*.[mM][pP]3".
std::string caseInsensitivePattern(const std::string& extension) {
  std::string pattern = "*.";
  // Read as unsigned because std::isalpha is undefined for negative values, which a plain char may
  // have for UTF-8 bytes.
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // A class of one character makes a wildcard literal: "a*" becomes "*.[aA][*]".
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

void addFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const std::string& ext : f.extensions)
      gtk_file_filter_add_pattern(filter, caseInsensitivePattern(ext).c_str());
    // The chooser takes over the filter's floating reference, so it is not released here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// The callback is moved to the heap, since it has to survive until the user answers, and is
// deleted with the signal closure. It runs before the dialog is destroyed because the file dialogs
// still read the chosen names from it.
template <typename Done> void connectResponse(GtkWidget* dialog, Done done) {
  auto* box = new Done(std::move(done));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
        (*static_cast<Done*>(data))(dialog, response);
        gtk_widget_destroy(GTK_WIDGET(dialog));
      }),
      box, [](gpointer data, GClosure*) { delete static_cast<Done*>(data); }, GConnectFlags(0));
}

} // namespace

void openFileDialog(const OpenDialogOptions& options,
                    std::function<void(std::vector<std::string>)> done) {
  GtkFileChooserAction action =
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  // Label and response pairs form a variable argument list that the final nullptr ends.
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      options.title.c_str(), parentWindow(), action, options.cancelLabel.c_str(),
      GTK_RESPONSE_CANCEL, options.acceptLabel.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  addFilters(chooser, options.filters);
  // Captures done alone; options is a reference that may no longer be valid when the answer comes.
  connectResponse(dialog, [done = std::move(done)](GtkDialog* d, gint response) {
    std::vector<std::string> paths;
    if (response == GTK_RESPONSE_ACCEPT) {
      GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(d));
      for (GSList* l = files; l; l = l->next)
        paths.emplace_back(static_cast<char*>(l->data));
      // Both the list and its strings belong to the caller, so they are freed once copied.
      g_slist_free_full(files, g_free);
    }
    done(std::move(paths));
  });
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_widget_show(dialog);
}

void saveFileDialog(const SaveDialogOptions& options, std::function<void(std::string)> done) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      options.title.c_str(), parentWindow(), GTK_FILE_CHOOSER_ACTION_SAVE,
      options.cancelLabel.c_str(), GTK_RESPONSE_CANCEL, options.acceptLabel.c_str(),
      GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // GTK itself asks before an existing file is accepted, so done gets a path the user has already
  // confirmed.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  // Null when the user has no documents folder configured; the chooser then keeps its own starting
  // folder.
  if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS))
    gtk_file_chooser_set_current_folder(chooser, documents);
  gtk_file_chooser_set_current_name(chooser, options.suggestedName.c_str());
  addFilters(chooser, options.filters);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  connectResponse(dialog, [done = std::move(done)](GtkDialog* d, gint response) {
    std::string path;
    // The path stays empty both on cancel and when the chooser has no local file name to give.
    if (response == GTK_RESPONSE_ACCEPT)
      if (char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
        path = chosen;
        g_free(chosen);
      }
    done(std::move(path));
  });
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_widget_show(dialog);
}

void messageDialog(const MessageDialogOptions& options, std::function<void(bool)> done) {
  // A kind other than "warning" or "error" is shown as information.
  GtkMessageType type = options.kind == "warning" ? GTK_MESSAGE_WARNING
                        : options.kind == "error" ? GTK_MESSAGE_ERROR
                                                  : GTK_MESSAGE_INFO;
  // The message goes in as an argument to "%s", so a text such as "100%" is not read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(parentWindow(), GTK_DIALOG_MODAL, type,
                                             GTK_BUTTONS_NONE, "%s", options.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
  // An empty label leaves OK as the only button, yet closing the dialog still answers false.
  if (!options.cancelLabel.empty())
    gtk_dialog_add_button(GTK_DIALOG(dialog), options.cancelLabel.c_str(), GTK_RESPONSE_CANCEL);
  GtkWidget* ok =
      gtk_dialog_add_button(GTK_DIALOG(dialog), options.okLabel.c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_widget_grab_focus(ok); // Enter answers OK, Escape cancels
  connectResponse(dialog, [done = std::move(done)](GtkDialog*, gint response) {
    done(response == GTK_RESPONSE_OK);
  });
  gtk_widget_show(dialog);
}

// GLib writes a temporary file and renames it over the target, so a failed write leaves the old
// content in place. The length is passed along, which keeps zero bytes inside the content.
std::expected<void, std::string> writeWholeFile(const std::string& path,
                                                const std::string& content) {
  GError* error = nullptr;
  if (!g_file_set_contents(path.c_str(), content.data(), static_cast<gssize>(content.size()),
                           &error)) {
    std::string message = error->message;
    g_error_free(error);
    return std::unexpected(message);
  }
  return {};
}

} // namespace noorvia::host
