// Where a PDF written without a dialog goes: the documents folder, or the home folder without
// one, under the page's name made safe, never over a file already there.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/page_print.h"
#include "scratch_dir.h"

namespace noorvia::host {
namespace {

TEST(PagePrint, FreePdfPathTakesTheDocumentsFolderAndAFreeName) {
  testing::ScratchDir home;
  // read by GLib on its first look, which is this test's
  ::setenv("HOME", home.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  g_reload_user_special_dirs_cache();
  const std::string h = home.path().string();

  // no documents folder configured: the home folder
  struct Case {
    const char* name;
    std::string expected;
  };
  for (const Case& c : {
           Case{"مواقيت الصلاة - مارس 2025.pdf", h + "/مواقيت الصلاة - مارس 2025.pdf"},
           Case{"month", h + "/month.pdf"},
           Case{"../../etc/evil.pdf", h + "/evil.pdf"},
           Case{".pdf", h + "/document.pdf"},
           Case{"", h + "/document.pdf"},
       })
    EXPECT_EQ(freePdfPath(c.name), c.expected) << c.name;

  home.write("month.pdf");
  home.write("month (2).pdf");
  EXPECT_EQ(freePdfPath("month.pdf"), h + "/month (3).pdf");

  // a documents folder that does not exist is passed over; one that does is taken
  home.write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  g_reload_user_special_dirs_cache();
  EXPECT_EQ(freePdfPath("month.pdf"), h + "/month (3).pdf");
  home.write("Documents/month.pdf");
  g_reload_user_special_dirs_cache();
  EXPECT_EQ(freePdfPath("month.pdf"), h + "/Documents/month (2).pdf");
}

} // namespace
} // namespace noorvia::host
