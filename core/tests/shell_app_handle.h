#pragma once
// The alarm tests' recorder plus the requests only the shell makes.
#include <string>
#include <vector>

#include "recording_app_handle.h"

namespace noorvia::testing {

class ShellAppHandle : public RecordingAppHandle {
public:
  void hideMainWindow() override { shell.push_back("hide"); }
  void minimiseMainWindow() override { shell.push_back("minimise"); }
  void toggleMainWindow() override { shell.push_back("toggle"); }
  void setTrayTooltip(std::string text) override { shell.push_back("tooltip " + text); }
  void exit(int status) override { shell.push_back("exit " + std::to_string(status)); }
  std::vector<std::string> shell;
};

} // namespace noorvia::testing
