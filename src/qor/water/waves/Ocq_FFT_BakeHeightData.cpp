/*
 * Reads and writes baked wave heights as one block of bytes: a header of six four-byte values,
 * then frames of one byte for each cell, with no frame count stored. Loading goes from path to
 * bytes to a parsed set, and the path version turns an exception into a log entry and a null
 * result. Writing emits the header in the order in which loading consumes it, so both sides must
 * change together.
 */
#include "qor/water/waves/Ocq_FFT_BakeHeightData.h"

#include "base/Error.h"
#include "base/io/BinaryReader.h"
#include "base/io/BinaryWriter.h"
#include "base/io/File.h"
#include "engine/core/Log.h"
#include "qor/water/support/WaterAssets.h"

#include <fmt/format.h>

#include <limits>

using namespace Base;
using Engine::Log;

std::shared_ptr<Ocq_FFT_BakeHeightData>
Ocq_FFT_BakeHeightData::DeserializeFromFile(const std::string& assetPath) {
    try {
        return DeserializeFromData(Ocq::WaterAssets::Current().LoadBytes(assetPath));
    } catch (...) {
        const ErrorReport error = Describe();
        Log::Error("Ocq_FFT_BakeHeightData 反序列化失败，e = " + error.message +
                   ",\n track = " + error.stackTrace);
        return nullptr;
    }
}

std::shared_ptr<Ocq_FFT_BakeHeightData> Ocq_FFT_BakeHeightData::DeserializeFromData(ByteView data) {
    BinaryReader reader(data);
    auto set = std::make_shared<Ocq_FFT_BakeHeightData>();
    set->MinOffsetHeight = reader.Read<float>();
    set->StepFactor = reader.Read<float>();
    set->DomainScale = reader.Read<float>();
    set->SourceWidth = reader.Read<std::int32_t>();
    set->SourceHeight = reader.Read<std::int32_t>();
    set->WaterHeight = reader.Read<float>();

    // Multiplied in 64 bits, so that the limit below sees the true product: 46341 x 46341 is
    // 2,147,488,281, just too large for 32 bits, and is refused.
    const std::int64_t frameSize = std::int64_t{set->SourceWidth} * set->SourceHeight;
    if (set->SourceWidth <= 0 || set->SourceHeight <= 0 ||
        frameSize > std::numeric_limits<std::int32_t>::max())
        throw InvalidDataError(fmt::format("数据异常，frameSize = {0}", frameSize));
    // The negated test also catches NaN, which `<= 0` would let through.
    if (!(set->DomainScale > 0) || !std::isfinite(set->DomainScale))
        throw InvalidDataError(fmt::format("数据异常，DomainScale = {0}", set->DomainScale));
    // The length alone decides the number of frames: with 4 x 4 cells, 40 bytes after the header
    // give two frames and leave 8 unread. The checks above make a frame at least one byte, so the
    // loop ends.
    while (reader.Remaining() >= static_cast<std::size_t>(frameSize)) {
        const ByteView frame = reader.ReadBytes(frameSize);
        set->DataPerFrame.push_back({Bytes(frame.begin(), frame.end())});
    }
    return set;
}

bool Ocq_FFT_BakeHeightData::SerializeToFile(const std::string& path) const {
    if (SourceWidth < 1 || SourceHeight < 1) {
        Log::Error(fmt::format(
            "Ocq_FFT_BakeHeightData 序列化数据异常，SourceWidth = {0}, SourceHeight = {1}, path = {2}",
            SourceWidth, SourceHeight, path));
        return false;
    }
    try {
        BinaryWriter writer;
        for (float value : {MinOffsetHeight, StepFactor, DomainScale})
            writer.Write<float>(value);
        writer.Write<std::int32_t>(SourceWidth);
        writer.Write<std::int32_t>(SourceHeight);
        writer.Write<float>(WaterHeight);
        // Frames carry no length, so each must hold `SourceWidth` * `SourceHeight` bytes, or the
        // reader would split them at the wrong places.
        for (const HeightData& frame : DataPerFrame)
            writer.WriteBytes(frame.PerHeight);
        WriteAtomically(path, writer.View());
        return true;
    } catch (...) {
        Log::Error("Ocq_FFT_BakeHeightData 序列化失败，e = " + MessageOf());
        return false;
    }
}
