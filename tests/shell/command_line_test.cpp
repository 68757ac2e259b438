#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/main_screen.h"

namespace velmora {
namespace {

// --version, the package and the banner on row 25 must tell one version.
TEST(CommandLine, TheVersionIsTheOneTheBannerShows) {
  EXPECT_NE(std::string(kVersionBanner).find(std::string("Version ") + kProgramVersion + " "),
            std::string::npos);
}

}  // namespace
}  // namespace velmora
