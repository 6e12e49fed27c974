#include "fleet/fleet_run.h"

namespace radio {} // namespace radio
