/*
 * Builds each group of ids inside its accessor, as a function-local static, and hands out the same
 * const object on every later call. C++ runs each construction once, even when several threads
 * make the first call together.
 */
#include "qor/water/support/Ocq_ShaderConstants.h"

namespace Ocq::Ocq_ShaderConstants {

const WaterIDGroup& WaterID() {
    static const WaterIDGroup group;
    return group;
}

const FlowmapIDGroup& FlowmapID() {
    static const FlowmapIDGroup group;
    return group;
}

const DynamicWavesGroup& DynamicWaves() {
    static const DynamicWavesGroup group;
    return group;
}

const ShorelineIDGroup& ShorelineID() {
    static const ShorelineIDGroup group;
    return group;
}

const WaterKeywordsGroup& WaterKeywords() {
    static const WaterKeywordsGroup group;
    return group;
}

const ShorelineKeywordsGroup& ShorelineKeywords() {
    static const ShorelineKeywordsGroup group;
    return group;
}

} // namespace Ocq::Ocq_ShaderConstants
