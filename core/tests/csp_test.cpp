/*
 * Pins the page's content security policy as exact text for a made-up recitation server, then
 * checks that the packaged configuration carries that same policy for the server set at build
 * time, along with its folder for local files.
 */
#include <gtest/gtest.h>

#include "packaged_config.h"

namespace noorvia {
namespace {

TEST(ContentSecurityPolicy, AllowsLocalFilesTheShaperAndOnlyTheRecitationServerForMedia) {
  // The adjacent literals join into one string, so directive order, spacing and the missing final
  // semicolon all count. The server appears under media-src alone.
  EXPECT_EQ(config::contentSecurityPolicy("https://recitations.example"),
            "default-src 'self'; "
            "script-src 'self' 'wasm-unsafe-eval'; "
            "img-src 'self' data: appfile: appfile://localhost; "
            "media-src 'self' appfile: appfile://localhost blob: https://recitations.example; "
            "connect-src 'self' appfile: appfile://localhost; "
            "style-src 'self' 'unsafe-inline'; "
            "font-src 'self' data:; "
            "form-action 'none'; base-uri 'none'");
}

TEST(ContentSecurityPolicy, ThePackagedPolicyUsesTheBuildSettingOnTheServedPage) {
  host::AppConfig packaged =
      config::appConfig("/data/com.zarqelvo.noorvia", "/cache/com.zarqelvo.noorvia");
  EXPECT_EQ(packaged.contentSecurityPolicy,
            config::contentSecurityPolicy(config::recitationServerBase()));
  // Scripts only from the page itself, never inline or evaluated; WebAssembly may compile.
  EXPECT_NE(packaged.contentSecurityPolicy.find("script-src 'self' 'wasm-unsafe-eval';"),
            std::string::npos);
  // Derived from the first argument, the data folder, not from the cache folder.
  EXPECT_EQ(packaged.localFileRoot, "/data/com.zarqelvo.noorvia/recitations");
}

} // namespace
} // namespace noorvia
