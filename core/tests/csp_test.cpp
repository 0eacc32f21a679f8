#include <gtest/gtest.h>

#include "packaged_config.h"

namespace noorvia {
namespace {

TEST(ContentSecurityPolicy, AllowsLocalFilesAndOnlyTheRecitationServerForMedia) {
  EXPECT_EQ(config::contentSecurityPolicy("https://recitations.example"),
            "default-src 'self'; "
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
  // No directive for scripts: they fall back to 'self'.
  EXPECT_EQ(packaged.contentSecurityPolicy.find("script-src"), std::string::npos);
  EXPECT_EQ(packaged.localFileRoot, "/data/com.zarqelvo.noorvia/recitations");
}

} // namespace
} // namespace noorvia
