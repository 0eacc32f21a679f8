/*
 * Prints the page in the program's web view, through the print dialog or straight into a PDF file,
 * and finds an unused name for such a file. Both ways look for the view in the open windows,
 * prepare an A4 operation and let WebKit's signals deliver the result through `done`. A missing
 * page, a bad path or a cancelled dialog is answered within the call itself. All of this uses GTK
 * and belongs on its main thread.
 */
#include "host/page_print.h"

#include <glib/gi18n.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <utility>

namespace noorvia::host {
namespace {

namespace fs = std::filesystem;

// Searches depth first and stops at the first view; null means this branch has none.
WebKitWebView* findWebView(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget))
    return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget))
    return nullptr;
  WebKitWebView* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* l = children; l && !found; l = l->next)
    found = findWebView(GTK_WIDGET(l->data));
  // Frees only the list; the widgets still belong to their container.
  g_list_free(children);
  return found;
}

// The program has one web view, in its main window.
WebKitWebView* pageView(GtkWindow** window) {
  WebKitWebView* view = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l && !view; l = l->next) {
    view = findWebView(GTK_WIDGET(l->data));
    // `window` is written only when a view is found, so the caller has to initialise it.
    if (view && window)
      *window = GTK_WINDOW(l->data);
  }
  g_list_free(windows);
  return view;
}

// The caller owns the result. The margins are set after the paper size, which brings its own
// defaults; 10 mm a side leaves 190 by 277 mm of the 210 by 297 mm sheet.
GtkPageSetup* a4Portrait() {
  GtkPageSetup* setup = gtk_page_setup_new();
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size_and_default_margins(setup, a4);
  gtk_paper_size_free(a4);
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  // WebKit lays the page out inside these margins and leaves a style sheet's @page margins aside
  for (auto side : {&gtk_page_setup_set_top_margin, &gtk_page_setup_set_bottom_margin,
                    &gtk_page_setup_set_left_margin, &gtk_page_setup_set_right_margin})
    side(setup, 10, GTK_UNIT_MM);
  return setup;
}

// Answers once, from "finished" or "failed", then lets the operation go.
using Finished = std::function<void(std::expected<void, std::string>)>;

// Takes over the caller's reference to the operation, which is released after the answer.
void whenFinished(WebKitPrintOperation* operation, Finished done) {
  struct Pending {
    Finished done;
    std::string error;
  };
  auto* pending = new Pending{std::move(done), {}};
  // Only stores the message: WebKit emits "finished" after "failed" as well, and the answer is
  // given there.
  g_signal_connect(operation, "failed",
                   G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                     static_cast<Pending*>(data)->error =
                         error && error->message ? error->message : "printing failed";
                   }),
                   pending);
  g_signal_connect(operation, "finished",
                   G_CALLBACK(+[](WebKitPrintOperation* operation, gpointer data) {
                     std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
                     // Both handlers hold the raw pointer, which dies with this call, so they are
                     // disconnected first.
                     g_signal_handlers_disconnect_by_data(operation, data);
                     if (pending->error.empty())
                       pending->done({});
                     else
                       pending->done(std::unexpected(pending->error));
                     g_object_unref(operation);
                   }),
                   pending);
}

// Uses up the caller's reference to `settings`, as the operation keeps its own. The returned
// operation belongs to the caller.
WebKitPrintOperation* newOperation(WebKitWebView* view, GtkPrintSettings* settings) {
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  GtkPageSetup* setup = a4Portrait();
  webkit_print_operation_set_page_setup(operation, setup);
  g_object_unref(setup);
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(settings);
  return operation;
}

} // namespace

void printWithDialog(const std::string& jobName,
                     std::function<void(std::expected<PrintOutcome, std::string>)> done) {
  GtkWindow* window = nullptr;
  WebKitWebView* view = pageView(&window);
  if (!view)
    return done(std::unexpected(std::string("no page to print")));
  GtkPrintSettings* settings = gtk_print_settings_new();
  // Becomes the suggested file name if the user prints to a file.
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_BASENAME, jobName.c_str());
  WebKitPrintOperation* operation = newOperation(view, settings);
  if (webkit_print_operation_run_dialog(operation, window) !=
      WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    // This operation never reaches whenFinished, so its reference has to be dropped here.
    g_object_unref(operation);
    return done(PrintOutcome::Cancelled);
  }
  whenFinished(operation, [done = std::move(done)](std::expected<void, std::string> finished) {
    if (finished)
      done(PrintOutcome::Printed);
    else
      done(std::unexpected(finished.error()));
  });
}

void printToPdf(const std::string& path, Finished done) {
  WebKitWebView* view = pageView(nullptr);
  if (!view)
    return done(std::unexpected(std::string("no page to print")));
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  // A file URI needs an absolute path, so a relative one ends here.
  if (!uri)
    return done(std::unexpected("not a file path: " + path));
  GtkPrintSettings* settings = gtk_print_settings_new();
  // the file printer carries GTK's own translated name
  gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  WebKitPrintOperation* operation = newOperation(view, settings);
  // Connected before printing starts, so that no signal is missed.
  whenFinished(operation, std::move(done));
  webkit_print_operation_print(operation);
}

// With report.pdf already present, "report.PDF" loses its ending and comes back as "report
// (2).pdf" in the same folder.
std::string freePdfPath(const std::string& fileName) {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  std::error_code error;
  // The home folder steps in when no documents folder is configured or the configured one does not
  // exist.
  fs::path folder = documents && fs::is_directory(documents, error) ? fs::path(documents)
                                                                    : fs::path(g_get_home_dir());
  // Any folder part is dropped, so the result stays directly inside `folder`.
  std::string stem = fs::path(fileName).filename().string();
  // The size check keeps the pointer from landing before the start of a short name.
  if (stem.size() >= 4 && g_ascii_strcasecmp(stem.c_str() + stem.size() - 4, ".pdf") == 0)
    stem.resize(stem.size() - 4);
  // ".pdf" is empty by now and becomes "document"; ".notes" becomes "document.notes".
  if (stem.empty() || stem.front() == '.') // no hidden file the user would not see
    stem = "document" + stem;
  for (int n = 1;; n++) {
    fs::path candidate =
        folder / (stem + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".pdf");
    // An error counts as not existing, which ends the loop instead of counting on forever.
    if (!fs::exists(candidate, error))
      return candidate.string();
  }
}

} // namespace noorvia::host
