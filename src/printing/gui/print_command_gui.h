#pragma once

// `ketawaza --worksheet ...` and `ketawaza --report ...`: writes the practice sheets or the parents'
// report as a PDF file without opening a window. Returns -1 when the arguments ask for neither, so
// that the program starts as usual; otherwise the process's exit status.
int RunPrintCommandIfAsked(int argc, char** argv);
