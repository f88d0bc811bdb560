/*
 * Turns a TrueType font into the engine's font resources. BakeFont renders each code with FreeType
 * into its own coverage bitmap, shelf-packs one cell per glyph into an ARGB atlas, and fills
 * FontData. FontBytes writes that FontData as a ".fon" file. AddBakedFont adds the font, its
 * material, texture slot and atlas PNG to a package; these four are linked by name, so the names
 * used must match.
 */
#include "tools/authoring/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/Crc32Hash.h"
#include "tools/authoring/ByteWriter.h"
#include "tools/authoring/DrawingWriters.h"
#include "tools/authoring/PackageWriter.h"

namespace authoring {

// Records are written in vector order, so records 0-255 must already stand at the index of their
// code.
std::string FontBytes(const FontData& f) {
    ByteWriter w;
    for (uint32_t v : f.header)
        w.U32(v);
    w.CStr(f.name).U32(f.lineHeight).U32(f.stored).U32(f.textureWidth).U32(f.textureHeight);
    w.U32(NameId(f.material)).U32(uint32_t(f.glyphs.size()));
    for (const FontGlyph& g : f.glyphs)
        w.U32(g.code).U32(g.x).U32(g.y).U32(g.width).U32(g.height).U32(g.stored0).I32(g.yOffset).U32(g.stored1);
    // The resource header takes the type name and the body size, so it is built after the body.
    return ResourceHeader("font", uint32_t(w.Size())) + w.Str();
}

namespace {

struct Rendered {
    uint32_t code;
    uint32_t advance;
    int32_t left, top;
    uint32_t width, rows;
    std::vector<uint8_t> coverage;
};

}  // namespace

bool BakeFont(const std::string& ttfPath, uint32_t pixelSize, const std::vector<uint32_t>& extraCodes,
              const std::string& baseName, BakedFont& out, std::string& error, uint32_t atlasWidth) {
    FT_Library library = nullptr;
    // FreeType calls return nonzero on failure.
    if (FT_Init_FreeType(&library)) {
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    // The face is freed only if it was created; the library is freed on every failure path after
    // it starts.
    if (FT_New_Face(library, ttfPath.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
        error = "cannot read the font " + ttfPath;
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }
    // Codes 127-159 are skipped. Extra codes at or below 255 are ignored, since the Latin-1 range
    // above already covers them.
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c < 256; ++c)
        if (c < 127 || c >= 160)
            codes.push_back(c);
    for (uint32_t c : extraCodes)
        if (c > 255)
            codes.push_back(c);

    std::vector<Rendered> rendered;
    for (uint32_t code : codes) {
        // Codes the face lacks (char index 0) or fails to render get no cell; their record keeps
        // only its code.
        if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER))
            continue;
        const FT_GlyphSlot slot = face->glyph;
        // The advance is 26.6 fixed point, rounded to the nearest pixel: 600 gives (600 + 32) >> 6
        // = 9.
        Rendered r{code,
                   uint32_t((slot->advance.x + 32) >> 6),
                   slot->bitmap_left,
                   slot->bitmap_top,
                   slot->bitmap.width,
                   slot->bitmap.rows,
                   {}};
        // Coverage is copied row by row because the bitmap's pitch can differ from its width.
        r.coverage.resize(size_t(r.width) * r.rows);
        for (uint32_t y = 0; y < r.rows; ++y)
            std::copy_n(slot->bitmap.buffer + ptrdiff_t(y) * slot->bitmap.pitch, r.width,
                        r.coverage.begin() + ptrdiff_t(y) * r.width);
        rendered.push_back(std::move(r));
    }
    // The 26.6 metrics are rounded up: 769 gives (769 + 63) >> 6 = 13.
    const int32_t ascender = int32_t((face->size->metrics.ascender + 63) >> 6);
    const uint32_t lineHeight = uint32_t((face->size->metrics.height + 63) >> 6);
    // The face can be freed here because every bitmap has already been copied into coverage.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelf packing: cells one advance wide and as tall as the ink, a pixel apart.
    FontData& font = out.font;
    font = FontData{};
    font.header[0] = pixelSize;
    font.name = baseName;
    font.lineHeight = lineHeight;
    font.material = baseName + ".mat";
    // 256 blank records, each holding its own code, so codes 0-255 index their record directly.
    font.glyphs.assign(256, FontGlyph{});
    for (uint32_t c = 0; c < 256; ++c)
        font.glyphs[c].code = c;
    // Starting at 1 leaves a one-pixel border at the atlas's left and top.
    uint32_t x = 1, y = 1, shelf = 0;
    std::vector<std::pair<size_t, FontGlyph>> placed;
    for (size_t i = 0; i < rendered.size(); ++i) {
        const Rendered& r = rendered[i];
        FontGlyph g;
        g.code = r.code;
        g.width = r.advance;
        g.height = r.rows;
        // yOffset is the distance from the line's top to the ink's top: an ascender of 12 and a
        // bitmap_top of 9 give 3.
        g.yOffset = ascender - r.top;
        // With atlasWidth 256, x at 250 and an advance of 7, 250 + 7 + 1 > 256, so the cell opens
        // a new shelf one pixel below the tallest cell of the current one.
        if (x + g.width + 1 > atlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + 1;
        shelf = std::max(shelf, g.height);
        placed.push_back({i, g});
        if (r.code < 256)
            font.glyphs[r.code] = g;
        else
            font.glyphs.push_back(g);
    }
    out.atlasWidth = atlasWidth;
    // The height is rounded up to a multiple of 4: y 40 with shelf 12 gives 53, then 56.
    out.atlasHeight = (y + shelf + 1 + 3) & ~3u;
    // Untouched pixels are white with zero alpha.
    out.atlas.assign(size_t(out.atlasWidth) * out.atlasHeight, 0x00FFFFFFu);
    for (const auto& [index, g] : placed) {
        const Rendered& r = rendered[index];
        for (uint32_t row = 0; row < r.rows; ++row)
            for (uint32_t col = 0; col < r.width; ++col) {
                // The ink is shifted by bitmap_left inside its cell.
                const int32_t cx = r.left + int32_t(col);
                if (cx < 0 || cx >= int32_t(g.width))
                    continue;  // ink outside the advance is cut
                const uint8_t a = r.coverage[size_t(row) * r.width + col];
                // Coverage becomes the alpha; the colour stays white.
                out.atlas[size_t(g.y + row) * out.atlasWidth + g.x + uint32_t(cx)] = (uint32_t(a) << 24) | 0xFFFFFFu;
            }
    }
    font.textureWidth = out.atlasWidth;
    font.textureHeight = out.atlasHeight;
    return true;
}

// The material points to the slot and the slot points to the PNG by name, so these names must
// match the names given to Add. The material's name is font.material, which BakeFont sets to
// baseName + ".mat".
void AddBakedFont(PackageWriter& package, const std::string& baseName, const BakedFont& baked) {
    const std::string slotName = baseName + "_slot";
    const std::string pngName = baseName + ".png";
    MaterialData material;
    material.slots = {slotName};
    TextureSlotData slot;
    slot.textures = {pngName};
    package.Add(baseName + ".fon", Crc32Hash("font"), FontBytes(baked.font))
        .Add(baked.font.material, Crc32Hash("material"), MaterialBytes(material))
        .Add(slotName, Crc32Hash("textureSlot"), TextureSlotBytes(slot))
        .Add(pngName, Crc32Hash("texture"), PngBytes(baked.atlas, baked.atlasWidth, baked.atlasHeight));
}

}  // namespace authoring
