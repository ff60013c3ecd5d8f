/*
 * Passes the arguments and standard streams to app::ZivuzedMain and returns its result.
 */
#include "app/cli.h"

#include <iostream>

int main(int argc, char** argv) {
    return app::ZivuzedMain(argc, argv, std::cin, std::cout, std::cerr);
}
