/*
 * Copies the overlapping rows of one bitmap record into another, either as a single block or row
 * by row, flipping the row order when the two records' orders differ.
 */
#include "engine/graphics/AGBitmap.h"

#include <algorithm>
#include <cstring>

void AGCopyBitmap(AGBitmap& destination, const AGBitmap& source) {
    // Missing pixels or differing pixel sizes leave the destination untouched.
    if (!destination.pixels || !source.pixels || destination.bytesPerPixel != source.bytesPerPixel)
        return;
    u32 width = std::min(destination.width, source.width);
    u32 height = std::min(destination.height, source.height);
    size_t rowBytes = size_t(width) * source.bytesPerPixel;
    // A row wider than either pitch would run into the next row, so the copy is refused.
    if (rowBytes > source.pitch || rowBytes > destination.pitch)
        return;
    if (source.width == destination.width && source.height == destination.height && source.pitch == rowBytes &&
        destination.pitch == rowBytes && source.rowOrder == destination.rowOrder) {
        std::memcpy(destination.pixels, source.pixels, rowBytes * height);
        return;
    }
    bool reverse = source.rowOrder != destination.rowOrder;
    for (u32 y = 0; y < height; ++y) {
        // With height 3 and differing orders, source rows 2, 1, 0 land in destination rows 0, 1,
        // 2.
        u32 from = reverse ? height - 1 - y : y;
        std::memcpy(static_cast<u8*>(destination.pixels) + size_t(y) * destination.pitch,
                    static_cast<const u8*>(source.pixels) + size_t(from) * source.pitch, rowBytes);
    }
}
