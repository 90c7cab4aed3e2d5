// The project settings view behind a view handle (kinds 41, 42 and 44), null
// for every other view.
#pragma once

namespace klu {
class ProjectSettingsView;
}

namespace klu::capi {

ProjectSettingsView* projectSettingsOf(const void* handle);

}  // namespace klu::capi
