// This build's facts the updater goes by: the running version and build
// number, and the maker's web site and support address its messages name.
#pragma once

#include <cstdint>

#include "support/program_version.h"

namespace klshell::updates {

inline constexpr const char* kRunningVersion = klu::kProgramVersion;
inline constexpr uint64_t kRunningBuild = klu::kProgramBuild;
inline constexpr const char* kMakerSite = "kelto.app";
inline constexpr const char* kSupportAddress = "support@kelto.app";
// What a development build holds where a release build has the maker's feed and key.
inline constexpr const char* kFeedPlaceholder = "KELTO_UPDATES_FEED_PLACEHOLDER";
inline constexpr const char* kPublicKeyPlaceholder = "KELTO_UPDATES_PUBLIC_KEY_PLACEHOLDER";

}  // namespace klshell::updates
