// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the built-in default image to a data file, so it ships next to the programs.
#include "channels/default_image.h"
#include "core/data_file.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: make-default-image OUTPUT.dat\n";
        return 2;
    }
    const radio::Status saved = radio::saveImageFile(argv[1], radio::defaultImage());
    if (!saved) {
        std::cerr << saved.error() << "\n";
        return 1;
    }
    return 0;
}
