#include "sim/sim_main.h"

int main(int argc, char** argv) {
    return radio::sim::runSim(argc, argv);
}
