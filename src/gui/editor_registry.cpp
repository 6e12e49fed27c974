#include "gui/editor_registry.h"

namespace radio::gui {

bool EditorRegistry::open(const QString& key, EditorContext& context) const {
    const auto it = openers_.find(key);
    if (it == openers_.end()) {
        return false;
    }
    it->second(context);
    return true;
}

void registerEditors(EditorRegistry& registry) {
    // Each editor dialog adds itself here under its command key as it is built:
    // miCommonSet, miDTMF, miMSK, mi2Tone, mi5Tone, miRadio, miAM, miMessage, miBatch,
    // miComPort and frmMemoryMap.
    (void)registry;
}

} // namespace radio::gui
