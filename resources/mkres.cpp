// Writes the program's pictures from their pixel maps: bitmaps 101 and 102 as 4-bit
// uncompressed device-independent bitmaps, and icon group 1 as an .ico file.
//
//   mkres OUTDIR bitmap101.txt bitmap102.txt icon1.txt

#include "palette.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Map = std::vector<std::string>;

// Every check on the text happens here, so the packing code can index rows and columns without
// tests of its own. The result has exactly height rows of width letters each, and a mismatch
// throws with the path in the message.
Map readMap(const std::string &path, std::size_t width, std::size_t height)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    Map rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#')
            rows.push_back(line);
    }
    if (rows.size() != height)
        throw std::runtime_error(path + ": wrong number of rows");
    for (const std::string &row : rows) {
        if (row.size() != width)
            throw std::runtime_error(path + ": wrong row width: " + row);
        for (char c : row) {
            // '-' has to be let through separately, because indexOf returns -1 for it just as for
            // an unknown letter.
            if (c != '-' && zembrik::palette::indexOf(c) < 0)
                throw std::runtime_error(path + ": unknown letter in " + row);
        }
    }
    return rows;
}

// Low byte first, the order both file formats use: 0x0128 is written as 28 01. Bits above the
// lowest 16 are dropped.
void put16(Bytes &out, unsigned v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

// Low half first, so all four bytes end up in little-endian order.
void put32(Bytes &out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Bytes in one pixel row, rounded up to a multiple of four as the format demands. 24 pixels at 4
// bits are 96 bits, giving (96 + 31) / 32 * 4 = 12; 48 pixels at 1 bit give 79 / 32 * 4 = 8.
std::size_t stride(std::size_t width, int bits)
{
    return (width * bits + 31) / 32 * 4;
}

// Appends exactly 40 bytes, the size stated in the first field. A colours value of 0 means the
// full palette for the bit depth.
void putInfoHeader(Bytes &out, std::size_t width, std::size_t height, int bits,
                   std::uint32_t imageSize, std::uint32_t colours)
{
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1); // planes
    put16(out, bits); // bits per pixel
    put32(out, 0); // BI_RGB: uncompressed
    put32(out, imageSize);
    put32(out, 3780); // 96 dpi
    put32(out, 3780);
    put32(out, colours);
    put32(out, 0);
}

// Each entry takes four bytes in the order blue, green, red, zero; the letter is not written.
void putPalette(Bytes &out, const std::vector<zembrik::palette::Entry> &colours)
{
    for (const auto &c : colours) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
}

std::vector<zembrik::palette::Entry> basePalette()
{
    return {zembrik::palette::colours.begin(), zembrik::palette::colours.end()};
}

// Pixel rows bottom-up, as device-independent bitmaps store them; index(letter) gives the value.
template <typename Index>
Bytes packPixels(const Map &map, std::size_t width, int bits, Index index)
{
    // The buffer starts zeroed because pixels are ORed in below, and the padding at the end of
    // each row must stay 0.
    const std::size_t rowBytes = stride(width, bits);
    Bytes out(rowBytes * map.size(), 0);
    std::size_t rowStart = 0;
    for (auto row = map.rbegin(); row != map.rend(); ++row, rowStart += rowBytes) {
        for (std::size_t x = 0; x < width; ++x) {
            const unsigned value = index((*row)[x]);
            const std::size_t bit = x * bits;
            // The leftmost pixel goes into the highest bits of a byte. At 4 bits, x = 0 is shifted
            // by 4 and x = 1 by 0 within the same byte; at 1 bit, x = 0 is shifted by 7. A value
            // has to fit in the given number of bits, or it would spill over its neighbour.
            out[rowStart + bit / 8] |= static_cast<std::uint8_t>(value << (8 - bits - bit % 8));
        }
    }
    return out;
}

// The info header and palette are built first because the file header needs their size. For a 24 x
// 22 map they take 40 + 64 = 104 bytes, so the pixels start at 14 + 104 = 118 and the file is 118
// + 264 = 382 bytes long. The map must have at least one row, which readMap has ensured for its
// callers.
Bytes bitmapFile(const Map &map)
{
    const std::size_t width = map[0].size(), height = map.size();
    const Bytes pixels = packPixels(map, width, 4, zembrik::palette::indexOf);
    Bytes info;
    putInfoHeader(info, width, height, 4, static_cast<std::uint32_t>(pixels.size()), 16);
    putPalette(info, basePalette());

    Bytes out {'B', 'M'};
    const auto offset = static_cast<std::uint32_t>(14 + info.size());
    put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

struct IconImage
{
    std::size_t size;
    int bits;
    Bytes data;
};

// One icon image: colour bits, then the AND mask in which 1 marks a transparent pixel.
// Transparent pixels hold colour index 0, which is black in every palette here.
IconImage iconImage(const Map &map, int bits, std::vector<zembrik::palette::Entry> colours,
                    unsigned (*index)(char))
{
    // The row count serves as the width too, so the map must be square.
    const std::size_t size = map.size();
    const Bytes xorBits = packPixels(map, size, bits, index);
    const Bytes andBits = packPixels(map, size, 1, [](char c) { return c == '-' ? 1u : 0u; });
    // The header's colour count of 0 promises a full palette, and the pixels follow directly after
    // it. The 17 colours of an 8-bit image are therefore padded with black to 256 entries.
    colours.resize(std::size_t(1) << bits, {0, 0, 0, 0});

    IconImage image {size, bits, {}};
    // An icon's header counts the rows of the colour bits and of the mask together, hence twice
    // the height.
    putInfoHeader(image.data, size, size * 2, bits,
                  static_cast<std::uint32_t>(xorBits.size() + andBits.size()), 0);
    putPalette(image.data, colours);
    image.data.insert(image.data.end(), xorBits.begin(), xorBits.end());
    image.data.insert(image.data.end(), andBits.begin(), andBits.end());
    return image;
}

// Transparent and black pixels both get 0 here; only the AND mask tells them apart.
unsigned index16(char c)
{
    return c == '-' ? 0 : zembrik::palette::indexOf(c);
}

// The 256-colour palette: the 16 colours, then near-black at 16 for the design's black, so that
// index 0 stays pure black for the transparent pixels.
constexpr unsigned NearBlack = 16;

unsigned index256(char c)
{
    return c == '-' ? 0 : c == 'K' ? NearBlack : zembrik::palette::indexOf(c);
}

unsigned transparent(char)
{
    return 0;
}

Bytes iconFile(const Map &design)
{
    auto colours256 = basePalette();
    // Appended after the 16 base colours, this entry lands at index 16, which is the value of
    // NearBlack.
    colours256.push_back({4, 4, 4, 'K'});
    // Maps made only of '-' set every mask bit, so these two images are wholly transparent.
    const Map clear32(32, std::string(32, '-')), clear48(48, std::string(48, '-'));

    const IconImage images[] = {
            iconImage(design, 4, basePalette(), index16),
            iconImage(design, 8, colours256, index256),
            iconImage(clear32, 1, {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}, transparent),
            iconImage(clear48, 8, colours256, transparent),
    };

    Bytes out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, std::size(images));
    // The image data begins after the 6-byte header and one 16-byte directory entry per image: 6 +
    // 16 * 4 = 70. The first image takes 40 + 64 + 512 + 128 = 744 bytes, so the second starts at
    // 814.
    auto offset = static_cast<std::uint32_t>(6 + 16 * std::size(images));
    for (const IconImage &image : images) {
        out.push_back(static_cast<std::uint8_t>(image.size));
        out.push_back(static_cast<std::uint8_t>(image.size));
        // The count is 16 at 4 bits and 2 at 1 bit. 256 does not fit in a byte, so 8-bit images
        // store 0.
        out.push_back(image.bits >= 8 ? 0 : static_cast<std::uint8_t>(1 << image.bits));
        out.push_back(0);
        put16(out, 1);
        put16(out, image.bits);
        put32(out, static_cast<std::uint32_t>(image.data.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    // The data must follow in the same order as the directory entries, since the offsets were
    // added up in that order.
    for (const IconImage &image : images)
        out.insert(out.end(), image.data.begin(), image.data.end());
    return out;
}

// A failed open leaves the stream in a failed state, so the one test after writing reports that
// case too.
void write(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::cerr << "usage: mkres OUTDIR bitmap101.txt bitmap102.txt icon1.txt\n";
        return 2;
    }
    // A failure in any step ends with status 1, and files written before it stay in place. Status
    // 2 is kept for a wrong argument count.
    try {
        const std::string dir = argv[1];
        write(dir + "/101.bmp", bitmapFile(readMap(argv[2], 24, 22)));
        write(dir + "/102.bmp", bitmapFile(readMap(argv[3], 24, 22)));
        write(dir + "/1.ico", iconFile(readMap(argv[4], 32, 32)));
    } catch (const std::exception &e) {
        std::cerr << "mkres: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
