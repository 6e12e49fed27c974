#include "cli/cli_context.h"

int main(int argc, char** argv) {
    return radio::cli::run(argc, argv);
}
