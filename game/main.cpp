/*
 * Hands the command line to RunProgram and returns its exit status as the process's own.
 */
#include "game/Startup.h"

int main(int argc, char** argv) { return mawarin::RunProgram(argc, argv); }
