#pragma once
// The subcommands of corvatex-cli. Each takes the command line as bytes, the
// subcommand's name first, and returns the exit code (command_line.h).

#include "command_line.h"

namespace cvx::cli {

int run_compose(const Arguments& arguments);
int run_batch(const Arguments& arguments);
int run_random(const Arguments& arguments);
int run_import(const Arguments& arguments);
int run_stats(const Arguments& arguments);
int run_check(const Arguments& arguments);

}  // namespace cvx::cli
