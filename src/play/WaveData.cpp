/*
 * Registers the wave records' fields by name, requiring a mob in a group and bounding its count.
 */
#include "play/WaveData.h"

#include "platform/core/Fields.h"

namespace pepper {

void WaveMobData::Reflect(RecordFields<WaveMobData>& f) {
    f.Field("mob", &WaveMobData::mob, Required{}).Field("count", &WaveMobData::count, Range::Count(1000));
}
void WaveData::Reflect(RecordFields<WaveData>& f) {
    f.Field("waveDatas", &WaveData::waveDatas);
}

}  // namespace pepper
