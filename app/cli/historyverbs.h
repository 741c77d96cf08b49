#pragma once

#include "app/cli/commandline.h"

// The verbs on this computer's history: --export (every child's answers to CSV, or with
// --from-server the class from the school's server) and --report (one child's progress on paper).
namespace HistoryVerbs {
int exportHistory(const CommandLine& commandLine);
int reportProgress(const CommandLine& commandLine);
}  // namespace HistoryVerbs
