/*
 * Feeds arbitrary bytes to the height set's parser and checks what a set that parses promises. Its
 * frames must hold one height per grid cell, and places on, near and far outside the tile must
 * give a cell below the grid's size or a negative one. Input refused with InvalidDataError ends
 * the run normally; a broken promise aborts.
 */
#include "base/Error.h"
#include "qor/water/waves/Oc_WaterSurfaceData.h"
#include "qor/water/waves/Ocq_FFT_BakeHeightData.h"

#include <cstdlib>

// A height set that reads must answer every surface query with a cell of its grid, or none.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<Ocq_FFT_BakeHeightData> set;
    try {
        set = Ocq_FFT_BakeHeightData::DeserializeFromData({data, size});
    } catch (const Base::InvalidDataError&) {
        return 0;
    }
    // Widened before multiplying, since two large ints from the input could overflow.
    const std::int64_t cells = std::int64_t{set->SourceWidth} * set->SourceHeight;
    for (const auto& frame : set->DataPerFrame)
        if (std::ssize(frame.PerHeight) != cells)
            std::abort();

    const float half = set->DomainScale / 2;
    for (const float x : {0.0f, half, -half, half * 3, -1e-7f, 1e30f, -1e30f}) {
        const int cell = Ocq::TileCellAt({x, 0, -x}, set->DomainScale, set->SourceWidth, set->SourceHeight);
        if (cell >= cells)
            std::abort();
        float height = 0;
        // A set without frames gives -1, for which the query must fail whatever the cell.
        const int last = static_cast<int>(set->DataPerFrame.size()) - 1;
        if (set->GetHeight(last, cell, height) != (cell >= 0 && last >= 0))
            std::abort();
    }
    return 0;
}
