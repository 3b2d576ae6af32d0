// Draws the program icon (a cartridge whose label carries a conversion arrow) and writes
// resources/zorvane.ico: seven 24-bit images with AND masks (16 to 48 pixels) and a 256-pixel
// 32-bit PNG. Host tool, run by hand; the output depends only on this file, so running it
// again gives the committed icon byte for byte. Touches only the file it is given.
#include <cstdint>
#include <cstdio>
#include <vector>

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

uint32_t crcTable[256];

void makeCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = crcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void pngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32be(png, static_cast<uint32_t>(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32be(png, crc32(&png[start], png.size() - start));
}

// An RGBA PNG whose zlib stream uses stored (uncompressed) deflate blocks.
std::vector<uint8_t> pngImage(int size) {
    std::vector<uint8_t> rgba = render(size);
    std::vector<uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0); // filter: none
        const uint8_t* row = &rgba[static_cast<size_t>(y) * size * 4];
        raw.insert(raw.end(), row, row + static_cast<size_t>(size) * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    const size_t MaxStored = 65535;
    for (size_t pos = 0; pos < raw.size();) {
        size_t n = raw.size() - pos < MaxStored ? raw.size() - pos : MaxStored;
        z.push_back(pos + n == raw.size() ? 1 : 0);
        put16(z, static_cast<uint32_t>(n));
        put16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    }
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t b : raw) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    put32be(z, (s2 << 16) | s1);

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon OUTPUT.ico\n");
        return 2;
    }
    makeCrcTable();
    std::vector<std::vector<uint8_t>> images;
    for (int i = 0; i < SmallSizeCount; ++i)
        images.push_back(bmpImage(SmallSizes[i]));
    images.push_back(pngImage(PngSize));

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

    FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fwrite(ico.data(), 1, ico.size(), f) == ico.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
