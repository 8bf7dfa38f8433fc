/*
 * Passes the arguments to RunCommandLine and exits with its status.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return jv::RunCommandLine(argc, argv); }
