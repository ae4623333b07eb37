#pragma once

#include "base/Bytes.h"

#include <string>

/// The heights of one sea state over one tile, for each frame of its loop; see docs/formats.md.
class Ocq_FFT_BakeHeightData {
public:
    struct HeightData {
        Base::Bytes PerHeight; ///< Cell (x, z) is at x + z * `SourceWidth`.
    };

    std::vector<HeightData> DataPerFrame;
    float MinOffsetHeight = 0; ///< The height that byte 0 stands for.
    float StepFactor = 0;      ///< Metres for each step of a byte.
    float DomainScale = 0;     ///< The tile's side.
    std::int32_t SourceWidth = 0;
    std::int32_t SourceHeight = 0;
    float WaterHeight = 0;

    /// Null, with an error in the log, when the asset is missing or damaged.
    static std::shared_ptr<Ocq_FFT_BakeHeightData> DeserializeFromFile(const std::string& assetPath);

    /// Drops a last frame that is not whole. Throws `InvalidDataError` for a faulty header.
    static std::shared_ptr<Ocq_FFT_BakeHeightData> DeserializeFromData(Base::ByteView data);

    /// False, with an error in the log, when it fails.
    bool SerializeToFile(const std::string& path) const;

    /// Without `WaterHeight`. False, and 0, when there is no such frame or cell.
    bool GetHeight(int frame, int index, float& height) const {
        height = 0;
        if (static_cast<std::size_t>(frame) >= DataPerFrame.size() ||
            static_cast<std::size_t>(index) >= DataPerFrame[frame].PerHeight.size())
            return false;
        height = MinOffsetHeight + StepFactor * DataPerFrame[frame].PerHeight[index];
        return true;
    }

    void Dispose() { DataPerFrame.clear(); }
};
