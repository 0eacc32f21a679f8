/*
 * Runs the GTK application and sorts the command lines that reach it. GApplication emits "startup"
 * once in the first process, which lands in started(), and then "command-line" for that process's
 * own start and for each later one. commandLine() tells the two kinds apart and passes them on
 * through events_.
 */
#include "platform/linux/single_instance.h"

#include <cstdio>
#include <utility>

namespace noorvia::host {

SingleInstance::SingleInstance(const std::string& applicationId, std::string productName,
                               Events events)
    : app_(gtk_application_new(applicationId.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE)),
      productName_(std::move(productName)), events_(std::move(events)) {
  g_signal_connect(app_, "startup", G_CALLBACK(+[](GApplication*, gpointer self) {
                     static_cast<SingleInstance*>(self)->started();
                   }),
                   this);
  g_signal_connect(
      app_, "command-line",
      G_CALLBACK(+[](GApplication*, GApplicationCommandLine* commandLine, gpointer self) -> int {
        return static_cast<SingleInstance*>(self)->commandLine(commandLine);
      }),
      this);
}

SingleInstance::~SingleInstance() {
  // The handlers carry a raw `this`, and another reference may keep the application alive past
  // this object, so they go first.
  g_signal_handlers_disconnect_by_data(app_, this);
  g_object_unref(app_);
}

int SingleInstance::run(int argc, char** argv) {
  return g_application_run(G_APPLICATION(app_), argc, argv);
}

void SingleInstance::quit() {
  g_application_quit(G_APPLICATION(app_));
}

void SingleInstance::started() {
  g_application_hold(G_APPLICATION(app_)); // runs on in the tray without a visible window
  // Without a session bus GApplication silently makes every start the primary one.
  if (!g_application_get_dbus_connection(G_APPLICATION(app_)))
    std::fprintf(stderr, "%s: no session bus; a second start will not be detected\n",
                 productName_.c_str());
  if (events_.primaryStarted)
    events_.primaryStarted();
}

int SingleInstance::commandLine(GApplicationCommandLine* commandLine) {
  if (g_application_command_line_get_is_remote(commandLine)) {
    int argc = 0;
    // g_auto frees the array at the end of the block; remoteArgs holds its own copies by then.
    g_auto(GStrv) argv = g_application_command_line_get_arguments(commandLine, &argc);
    std::vector<std::string> remoteArgs(argv, argv + argc);
    const char* cwd = g_application_command_line_get_cwd(commandLine);
    if (events_.secondStart)
      events_.secondStart(remoteArgs, cwd ? cwd : "");
    // This becomes the exit status of the second start, whose process waits for it.
    return 0;
  }
  // exchange() hands back the old value: the first local command line sees false and goes on, a
  // later one sees true and stops here.
  if (std::exchange(ownArgumentsSeen_, true))
    return 0;
  if (events_.ownArguments)
    events_.ownArguments();
  return 0;
}

} // namespace noorvia::host
