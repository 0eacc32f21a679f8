#include "host/autostart.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using noorvia::host::AutostartEntry;

namespace {

const std::string kAppId = "com.zarqelvo.noorvia";

class AutostartTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/autostart-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Each test gets another folder in the same process, so the code under test has to look the
    // variable up afresh and not keep an earlier path.
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static AutostartEntry entryFor(const fs::path& exe) {
    // Static, so the arguments outlive the returned entry.
    static const std::vector<std::string> args{"--hidden"};
    return {kAppId, "Noorvia", kAppId, exe, args};
  }

  // The command line as a desktop environment would run it: key-file unescaping,
  // then the quoting rules of Exec (a subset of the shell's) and %% for a literal %.
  static std::vector<std::string> launchedArgv(const fs::path& file) {
    GKeyFile* kf = g_key_file_new();
    EXPECT_TRUE(g_key_file_load_from_file(kf, file.c_str(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", nullptr);
    g_key_file_free(kf);
    std::vector<std::string> argv;
    gchar** parsed = nullptr;
    EXPECT_TRUE(g_shell_parse_argv(exec, nullptr, &parsed, nullptr)) << exec;
    for (gchar** p = parsed; p && *p; ++p) {
      std::string arg = *p;
      // Removes one of the two signs and steps past the other, so "%%%%" becomes "%%" and does not
      // shrink to a single "%".
      for (size_t at = 0; (at = arg.find("%%", at)) != std::string::npos; ++at)
        arg.erase(at, 1);
      argv.push_back(arg);
    }
    g_strfreev(parsed);
    g_free(exec);
    return argv;
  }

  // An executable file at `relative` under the test folder, as an installed program would be.
  fs::path program(const std::string& relative) const {
    // The file must exist and be executable, since an entry whose program is gone counts as off.
    // The stream is a temporary and is closed before the permissions are set.
    fs::path path = fs::path(dir_) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  // Gives an empty string when the key or the file is missing, so compare it with a non-empty
  // value.
  static std::string entryKey(const char* key) {
    GKeyFile* kf = g_key_file_new();
    g_key_file_load_from_file(kf, noorvia::host::autostartEntryPath(kAppId).c_str(),
                              G_KEY_FILE_NONE, nullptr);
    gchar* value = g_key_file_get_string(kf, "Desktop Entry", key, nullptr);
    std::string out = value ? value : "";
    g_free(value);
    g_key_file_free(kf);
    return out;
  }

  // Zero means the validator accepted the file; a validator that is not installed also gives a
  // non-zero result. Its output goes to stderr. The single quotes are enough because the entry
  // path is made of the temporary folder and the app id.
  static int validate(const fs::path& file) {
    std::string cmd = "desktop-file-validate '" + file.string() + "' >&2";
    return std::system(cmd.c_str());
  }

  fs::path dir_;
};

TEST_F(AutostartTest, EntryRoundTripKeepsTheExactCommand) {
  // The second path gathers the characters that need care in Exec: spaces, both kinds of quote, a
  // dollar sign, backticks, a backslash and a percent sign. The second pass also overwrites the
  // entry of the first.
  const std::vector<fs::path> executables{
      program("opt/noorvia/noorvia-desktop"),
      program("my apps/it's \"quoted\" $HOME `cmd` back\\slash 100%/noorvia-desktop"),
  };
  for (const fs::path& exe : executables) {
    SCOPED_TRACE(exe);
    ASSERT_TRUE(noorvia::host::enableAutostart(entryFor(exe)).has_value());
    fs::path file = noorvia::host::autostartEntryPath(kAppId);
    EXPECT_EQ(file, fs::path(dir_) / "autostart" / (kAppId + ".desktop"));
    EXPECT_EQ(validate(file), 0);
    // The program must come back as one argument, unsplit and unexpanded, followed by the flag.
    // TryExec holds the bare path without the quoting of Exec, so it is compared directly.
    EXPECT_EQ(launchedArgv(file), (std::vector<std::string>{exe.string(), "--hidden"}));
    EXPECT_EQ(entryKey("TryExec"), exe.string());
    EXPECT_TRUE(noorvia::host::isAutostartEnabled(kAppId));
  }

  ASSERT_TRUE(noorvia::host::disableAutostart(kAppId).has_value());
  EXPECT_FALSE(fs::exists(noorvia::host::autostartEntryPath(kAppId)));
  EXPECT_FALSE(noorvia::host::isAutostartEnabled(kAppId));
  EXPECT_TRUE(noorvia::host::disableAutostart(kAppId).has_value())
      << "removing twice is not an error";
}

TEST_F(AutostartTest, EntriesSwitchedOffOrUnreadableCountAsDisabled) {
  // The first two entries name /bin/sh, so it is the switch-off key and not a missing program that
  // makes them count as disabled. The third cannot be parsed at all.
  const std::vector<std::string> texts{
      "[Desktop Entry]\nType=Application\nName=N\nExec=/bin/sh --hidden\nHidden=true\n",
      "[Desktop Entry]\nType=Application\nName=N\nExec=/bin/sh "
      "--hidden\nX-GNOME-Autostart-enabled=false\n",
      "not a key file at all\n",
  };
  fs::path file = noorvia::host::autostartEntryPath(kAppId);
  // SetUp makes only the configuration folder, and a stream does not create missing parents.
  fs::create_directories(file.parent_path());
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::ofstream(file) << text;
    EXPECT_FALSE(noorvia::host::isAutostartEnabled(kAppId));
  }
  // Enabling replaces such an entry with a working one.
  ASSERT_TRUE(
      noorvia::host::enableAutostart(entryFor(program("opt/n/noorvia-desktop"))).has_value());
  EXPECT_TRUE(noorvia::host::isAutostartEnabled(kAppId));
}

// The program removed by the package manager, or the user now running another copy: the entry
// left behind starts nothing, so it counts as off until the running program writes it again.
TEST_F(AutostartTest, AnEntryWhoseProgramIsGoneCountsAsOffUntilRewritten) {
  const fs::path packaged = program("usr/lib/noorvia/noorvia-desktop");
  ASSERT_TRUE(noorvia::host::enableAutostart(entryFor(packaged)).has_value());
  EXPECT_TRUE(noorvia::host::isAutostartEnabled(kAppId));
  // Only the program goes; the entry file stays and still names it.
  fs::remove(packaged);
  EXPECT_FALSE(noorvia::host::isAutostartEnabled(kAppId));

  const fs::path perUser = program("home/.local/share/noorvia/noorvia-desktop");
  ASSERT_TRUE(noorvia::host::enableAutostart(entryFor(perUser)).has_value());
  EXPECT_TRUE(noorvia::host::isAutostartEnabled(kAppId));
  EXPECT_EQ(entryKey("TryExec"), perUser.string());

  // An entry from before TryExec is judged by its command's program.
  const fs::path file = noorvia::host::autostartEntryPath(kAppId);
  // Written by hand without TryExec. The per-user program exists, so the entry counts as on; the
  // packaged one was removed above, so the same text with that path counts as off.
  for (bool there : {true, false}) {
    std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=N\nExec=\""
                        << (there ? perUser.string() : packaged.string()) << "\" --hidden\n";
    EXPECT_EQ(noorvia::host::isAutostartEnabled(kAppId), there);
  }
}

TEST_F(AutostartTest, CommandsThatCannotBeWrittenSafelyAreRefused) {
  // One name is relative and the other holds a line break. Both must fail before anything is
  // written, so no half-made entry is left behind.
  for (const char* exe : {"noorvia-desktop", "/opt/line\nbreak/noorvia-desktop"}) {
    SCOPED_TRACE(exe);
    EXPECT_FALSE(noorvia::host::enableAutostart(entryFor(exe)).has_value());
    EXPECT_FALSE(fs::exists(noorvia::host::autostartEntryPath(kAppId)));
  }
}

// A relative XDG_CONFIG_HOME is ignored, as the base directory rules ask. Only the path is
// computed here, so the real home folder is not written to.
TEST_F(AutostartTest, RelativeConfigHomeFallsBackToHome) {
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(noorvia::host::autostartEntryPath(kAppId),
            fs::path(g_get_home_dir()) / ".config" / "autostart" / (kAppId + ".desktop"));
}

} // namespace
