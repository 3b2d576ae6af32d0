// Draws the program icon (a cartridge whose label carries a conversion arrow) and writes
// resources/zorvane.ico: seven 24-bit images with AND masks (16 to 48 pixels) and a 256-pixel
// 32-bit PNG deflated by zlib; given a second path, also that PNG alone (the desktop icon).
// Host tool; the output depends only on this file and zlib, so running it again gives the
// committed icon byte for byte. Touches only the files it is given.
#include <cstdint>
#include <cstdio>
#include <vector>

#include <zlib.h>

namespace {

const int SmallSizes[] = {16, 20, 22, 24, 26, 32, 48};
const int SmallSizeCount = 7;
const int PngSize = 256;
const int Samples = 4; // per axis, for smooth edges
const double Canvas = 256.0;

struct Rgba {
    double r, g, b, a;
};

const Rgba Clear = {0, 0, 0, 0};
const Rgba Outline = {48, 50, 62, 1};
const Rgba Body = {156, 158, 170, 1};
const Rgba Label = {32, 74, 156, 1};
const Rgba Arrow = {255, 208, 56, 1};

bool inRoundRect(double x, double y, double l, double t, double r, double b, double radius) {
    if (x < l || x >= r || y < t || y >= b)
        return false;
    double cx = x < l + radius ? l + radius : (x > r - radius ? r - radius : x);
    double cy = y < t + radius ? t + radius : (y > b - radius ? b - radius : y);
    double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

bool inArrow(double x, double y) {
    if (x >= 68 && x < 144 && y >= 103 && y < 133)
        return true;
    // Head: tip at (194, 118), base at x 138 from y 78 to 158.
    if (x < 138 || x >= 194)
        return false;
    double half = 40.0 * (194 - x) / (194 - 138);
    return y >= 118 - half && y < 118 + half;
}

bool inRidge(double x, double y) {
    if (x < 62 || x >= 194 || y < 188 || y >= 226)
        return false;
    return (static_cast<int>(y) - 188) % 10 < 6;
}

// The colour at a point of the 256-unit canvas; later layers paint over earlier ones.
Rgba paint(double x, double y) {
    if (!inRoundRect(x, y, 24, 34, 232, 238, 26))
        return Clear;
    Rgba c = Outline;
    if (inRoundRect(x, y, 34, 44, 222, 228, 18))
        c = Body;
    if (inRoundRect(x, y, 50, 60, 206, 174, 12))
        c = Label;
    if (inArrow(x, y))
        c = Arrow;
    if (inRidge(x, y))
        c = Outline;
    return c;
}

// Renders an image of size × size pixels as RGBA, rows top-down.
std::vector<uint8_t> render(int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    double unit = Canvas / size;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    double x = (px + (sx + 0.5) / Samples) * unit;
                    double y = (py + (sy + 0.5) / Samples) * unit;
                    Rgba c = paint(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* p = &out[(static_cast<size_t>(py) * size + px) * 4];
            if (a > 0) {
                p[0] = static_cast<uint8_t>(r / a + 0.5);
                p[1] = static_cast<uint8_t>(g / a + 0.5);
                p[2] = static_cast<uint8_t>(b / a + 0.5);
            }
            p[3] = static_cast<uint8_t>(a * 255.0 / (Samples * Samples) + 0.5);
        }
    }
    return out;
}

void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
void put32be(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(x >> 24);
    v.push_back((x >> 16) & 0xFF);
    v.push_back((x >> 8) & 0xFF);
    v.push_back(x & 0xFF);
}

// A 24-bit DIB with its AND mask: opaque where the coverage is at least half.
std::vector<uint8_t> bmpImage(int size) {
    std::vector<uint8_t> rgba = render(size);
    size_t colorRow = (static_cast<size_t>(size) * 3 + 3) & ~static_cast<size_t>(3);
    size_t maskRow = ((static_cast<size_t>(size) + 31) / 32) * 4;
    std::vector<uint8_t> v;
    put32(v, 40);
    put32(v, size);
    put32(v, size * 2); // colour rows and mask rows
    put16(v, 1);
    put16(v, 24);
    put32(v, 0);
    put32(v, static_cast<uint32_t>((colorRow + maskRow) * size));
    put32(v, 0);
    put32(v, 0);
    put32(v, 0);
    put32(v, 0);
    for (int y = size - 1; y >= 0; --y) {
        size_t start = v.size();
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            bool opaque = p[3] >= 128;
            v.push_back(opaque ? p[2] : 0);
            v.push_back(opaque ? p[1] : 0);
            v.push_back(opaque ? p[0] : 0);
        }
        v.resize(start + colorRow, 0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x) {
            if (rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] < 128)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        v.insert(v.end(), row.begin(), row.end());
    }
    return v;
}

void pngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32be(png, static_cast<uint32_t>(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32be(png,
            static_cast<uint32_t>(crc32(0, &png[start], static_cast<uInt>(png.size() - start))));
}

// Each row is preceded by its filter type. "Up" (each byte minus the one above) turns the
// icon's flat areas into runs of zeros that deflate packs well.
const uint8_t PngFilterUp = 2;
// zlib's strongest level; fixed, so the output depends only on this file and zlib.
const int DeflateLevel = 9;

// An RGBA PNG, its rows filtered with Up and deflated with zlib. Empty on failure.
std::vector<uint8_t> pngImage(int size) {
    std::vector<uint8_t> rgba = render(size);
    const size_t rowBytes = static_cast<size_t>(size) * 4;
    std::vector<uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(PngFilterUp);
        const uint8_t* row = &rgba[static_cast<size_t>(y) * rowBytes];
        for (size_t i = 0; i < rowBytes; ++i)
            raw.push_back(static_cast<uint8_t>(row[i] - (y > 0 ? row[i - rowBytes] : 0)));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(packedSize);
    if (compress2(z.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  DeflateLevel) != Z_OK)
        return {};
    z.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    put32be(ihdr, size);
    put32be(ihdr, size);
    ihdr.push_back(8); // bits per channel
    ihdr.push_back(6); // RGBA
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    pngChunk(png, "IHDR", ihdr);
    pngChunk(png, "IDAT", z);
    pngChunk(png, "IEND", {});
    return png;
}

// Writes bytes to a file; false (after a message) when it cannot.
bool writeFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::perror(path);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "make-icon: cannot write %s\n", path);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make-icon OUTPUT.ico [OUTPUT.png]\n");
        return 2;
    }
    std::vector<std::vector<uint8_t>> images;
    for (int i = 0; i < SmallSizeCount; ++i)
        images.push_back(bmpImage(SmallSizes[i]));
    images.push_back(pngImage(PngSize));
    if (images.back().empty()) {
        std::fprintf(stderr, "make-icon: zlib could not compress the %d px image\n", PngSize);
        return 1;
    }
    const int count = SmallSizeCount + 1;
    std::vector<uint8_t> ico;
    put16(ico, 0);
    put16(ico, 1); // icon
    put16(ico, count);
    uint32_t offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        int size = i < SmallSizeCount ? SmallSizes[i] : PngSize;
        ico.push_back(size >= 256 ? 0 : static_cast<uint8_t>(size));
        ico.push_back(size >= 256 ? 0 : static_cast<uint8_t>(size));
        ico.push_back(0); // no palette
        ico.push_back(0);
        put16(ico, 1);
        put16(ico, i < SmallSizeCount ? 24 : 32);
        put32(ico, static_cast<uint32_t>(images[i].size()));
        put32(ico, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images)
        ico.insert(ico.end(), image.begin(), image.end());

    if (!writeFile(argv[1], ico))
        return 1;
    // The desktop icon is the same 256 px image as a file of its own.
    if (argc == 3 && !writeFile(argv[2], images.back()))
        return 1;
    return 0;
}
