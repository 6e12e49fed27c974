#include "signalling/fsk.h"

namespace radio {

ShownSection fskSection(const RadioImage&, int) {
    return {"fsk", {}};
}

} // namespace radio
