// The "account" feature switch: unset (which counts as on), off or on. The
// command table hides publishing or sharing by it.
#pragma once

// Negative: undecided (unset); 0 off; any other value on.
extern "C" void account_set_feature(int state);
extern "C" bool account_feature_on();
