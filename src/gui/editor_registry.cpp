#include "gui/editor_registry.h"

#include "gui/channels/frm_batch.h"

#include <memory>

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

    // The batch dialog stays loaded between openings until its close box discards it.
    auto batch = std::make_shared<QPointer<FrmBatch>>();
    registry.add("miBatch", [batch](EditorContext& context) { FrmBatch::open(*batch, context); });
}

} // namespace radio::gui
