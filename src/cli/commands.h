// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/cli_context.h"

namespace radio::cli {

// Each takes its command's context and gives back the exit status; commands() joins each one to
// its name, and help has none of these.
int runShow(CliContext& context);
int runRead(CliContext& context);
int runWrite(CliContext& context);
int runInfo(CliContext& context);
int runCheck(CliContext& context);
int runPorts(CliContext& context);
int runExport(CliContext& context);
int runImport(CliContext& context);
int runDiff(CliContext& context);
int runApply(CliContext& context);
int runHistory(CliContext& context);

} // namespace radio::cli
