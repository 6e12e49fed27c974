#pragma once

#include "cli/cli_context.h"

namespace radio::cli {

int runShow(CliContext& context);

} // namespace radio::cli
