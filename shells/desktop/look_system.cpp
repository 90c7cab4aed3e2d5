/*
 * Answers the request for the system's look with a default-constructed Look.
 */
#include "shells/desktop/look.h"

namespace klshell {

Look readSystemLook() { return Look{}; }

}  // namespace klshell
