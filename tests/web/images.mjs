// Generated SNES images for the page's tests: a power-of-two image with one internal
// header, a start routine at its reset vector and a stored checksum that is right (or
// wrong, when asked). No real game image is used anywhere.
const Place = { lorom: 0x7FC0, hirom: 0xFFC0 };
const CopierHeaderSize = 0x200;
const ResetTarget = 0x8000; // the reset vector's offset; the first instruction is SEI
const Sei = 0x78;

export function makeImage({ place = 'lorom', size = 0x100000, title = 'ZORVANE TEST', mapMode = 0x20,
    cartType = 0x02, romSizeCode = 0x0A, sramSizeCode = 0x03, copier = false, goodChecksum = true }) {
    const image = new Uint8Array(size);
    for (let i = 0; i < size; i++) image[i] = (i * 7 + (i >> 9)) & 0xFF;
    const at = Place[place];
    const put16 = (offset, value) => { image[offset] = value & 0xFF; image[offset + 1] = value >> 8; };
    image.fill(0x20, at, at + 21);
    image.set(new TextEncoder().encode(title), at);
    image[at + 0x15] = mapMode;
    image[at + 0x16] = cartType;
    image[at + 0x17] = romSizeCode;
    image[at + 0x18] = sramSizeCode;
    image[at + 0x19] = 0x01; // North America
    image[at + 0x1A] = 0x01;
    image[at + 0x1B] = 0x00;
    put16(at + 0x2A, ResetTarget);
    put16(at + 0x3C, ResetTarget);
    // The start routine at the reset vector: in LoROM 00:8000 is offset 0, in HiROM 0x8000.
    image[place === 'lorom' ? 0 : ResetTarget] = Sei;
    // A checksum and its complement always add up to the same four bytes, so the sum of the
    // image does not depend on which checksum is stored.
    put16(at + 0x1C, 0xFFFF);
    put16(at + 0x1E, 0x0000);
    let sum = 0;
    for (let i = 0; i < size; i++) sum = (sum + image[i]) & 0xFFFF;
    const stored = goodChecksum ? sum : sum ^ 0x1234;
    put16(at + 0x1C, stored ^ 0xFFFF);
    put16(at + 0x1E, stored);
    if (!copier) return image;
    const file = new Uint8Array(CopierHeaderSize + size);
    file[0] = (size / 0x2000) & 0xFF; // blocks of 8 KiB, as a copier writes them
    file[1] = (size / 0x2000) >> 8;
    file.set(image, CopierHeaderSize);
    return file;
}
