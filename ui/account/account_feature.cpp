#include "ui/account/account_feature.h"

namespace {

// Window thread only; starts unset.
int g_accountFeature = -1;

}  // namespace

extern "C" void account_set_feature(int state) { g_accountFeature = state < 0 ? -1 : state != 0; }

extern "C" bool account_feature_on() { return g_accountFeature != 0; }
