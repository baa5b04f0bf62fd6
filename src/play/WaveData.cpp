#include "play/WaveData.h"

#include "platform/core/Fields.h"

namespace pepper {

void WaveMobData::Reflect(RecordFields<WaveMobData>& f) {
    f.Field("mob", &WaveMobData::mob).Field("count", &WaveMobData::count);
}
void WaveData::Reflect(RecordFields<WaveData>& f) {
    f.Field("waveDatas", &WaveData::waveDatas);
}

}  // namespace pepper
