// The vantorix program: the game window without a command, and the tools the automation
// relies on (simulate, levels check, screenshot).

#include <iostream>

#include "app/CommandLine.h"

int main(int argc, char** argv) { return app::runCommandLine(argc, argv, std::cout, std::cerr); }
