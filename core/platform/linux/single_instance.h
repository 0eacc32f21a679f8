#pragma once
// One running instance per user session (GApplication uniqueness on the session bus): a second
// start hands its arguments to the first and ends. Main thread only.
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

namespace noorvia::host {

class SingleInstance {
public:
  struct Events {
    std::function<void()> primaryStarted; // the first instance, before its own arguments
    std::function<void()> ownArguments;   // the first instance's own start, once
    std::function<void(const std::vector<std::string>& args, const std::string& cwd)> secondStart;
  };

  // `productName` names the program in the warning printed when there is no session bus.
  SingleInstance(const std::string& applicationId, std::string productName, Events events);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Runs the event loop until quit(); a second start returns 0 once the first has its arguments.
  int run(int argc, char** argv);
  void quit();
  GtkApplication* app() const { return app_; }

private:
  void started();
  int commandLine(GApplicationCommandLine* commandLine);

  GtkApplication* app_;
  std::string productName_;
  Events events_;
  bool ownArgumentsSeen_ = false;
};

} // namespace noorvia::host
