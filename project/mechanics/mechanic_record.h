// The pack registry's mechanic records and lookups, as the mechanics code uses them.
#pragma once

#include "project/packs/pack_records.h"
#include "project/packs/pack_registry.h"
