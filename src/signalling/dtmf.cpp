#include "signalling/dtmf.h"

namespace radio {

ShownSection dtmfSection(const RadioImage&, int) {
    return {"dtmf", {}};
}

} // namespace radio
