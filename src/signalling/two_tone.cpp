#include "signalling/two_tone.h"

namespace radio {

ShownSection twoToneSection(const RadioImage&, int) {
    return {"two_tone", {}};
}

} // namespace radio
