#pragma once

// The commands a school runs without a display: `--version`, `--check`, `--backup`,
// `--new-installation` and `--import-roster`. Returns the process's exit status when the arguments
// name one of them, -1 when they do not (the program then starts as usual).
int RunInstallCommand(int argc, char** argv);
