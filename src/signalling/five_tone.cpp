#include "signalling/five_tone.h"

namespace radio {

ShownSection fiveToneSection(const RadioImage&, int) {
    return {"five_tone", {}};
}

} // namespace radio
