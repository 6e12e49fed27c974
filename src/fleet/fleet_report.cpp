#include "fleet/fleet_report.h"

namespace radio {} // namespace radio
