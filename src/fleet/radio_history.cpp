#include "fleet/radio_history.h"

namespace radio {} // namespace radio
