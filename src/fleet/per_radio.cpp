#include "fleet/per_radio.h"

namespace radio {} // namespace radio
