#include "gui/application.h"

int main(int argc, char** argv) {
    return radio::gui::runApplication(argc, argv);
}
