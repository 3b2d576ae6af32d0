// The page's glue: the converter fields, options and their storage, the ROM report, the
// list converter, the memory map and the cheat box, over the WebAssembly module that holds
// the engine, the ROM report and the address notation. Touches only this page's DOM and
// its own local-storage keys; makes no request (the module is embedded at build time).

const Version = '@ZORVANE_VERSION@';

const SnesSide = 0;
const PcSide = 1;
const TypeNames = ['LoROM', 'LoROM upper', 'HiROM', 'ExLoROM', 'ExHiROM', 'ZSNES RAM',
    'ZSNES VRAM', 'SA-1', 'SuperFX', 'NoROM', 'S-DD1', 'SPC7110'];
const Sa1Type = 7;
const Sdd1Type = 10;
const Spc7110Type = 11;
const SavestateTypes = [5, 6]; // their offsets are savestate offsets, not file offsets
const FieldCharacters = 18; // the window reads its fields as their first 18 characters
const RegionNames = ['ROM', 'work RAM', 'SRAM', 'register', 'reserved', 'VRAM', 'open'];
const RegionKeys = ['rom', 'wram', 'sram', 'register', 'reserved', 'vram', 'open'];
// A mixed map cell shows the most particular region it holds.
const RegionPriority = [3, 2, 1, 5, 0, 4, 6];
const ReadAddress = 0;
const ReadSkipped = 1;
const ReadRejected = 2;
const AnnounceDelay = 400; // ms of quiet before the live region speaks
const StoreDelay = 300; // ms of quiet before the last input is written to storage
const ListLineLimit = 10000;
const OptionsKey = 'zorvane.options';
const InputKey = 'zorvane.input';

// Map grid: 16 x 16 banks, each a block of 4 x 4 cells of 4 KiB.
const BankColumns = 16;
const SliceColumns = 4;
const SliceSize = 0x1000;
const SlicesPerBank = 16;
const GridCells = BankColumns * SliceColumns; // cells along each side
const BankCount = 256;
const MapCellMin = 4; // px; the legend goes below the grid when it does not fit beside
const MapCellMax = 9;

const $ = (id) => document.getElementById(id);
const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, '0');
const bankForm = (address) => `$${hex(address >>> 16, 2)}:${hex(address & 0xFFFF, 4)}`;

// The module: the page instantiates it once and hands the compiled module to the map worker.
let wasm = null;
let compiled = null;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The three WASI calls the C library's stdio links to; the module never reaches them, and
// they answer "bad file descriptor" if it ever did.
const NoFileCalls = {
    wasi_snapshot_preview1: { fd_close: () => 8, fd_seek: () => 8, fd_write: () => 8 },
};

// The module's bytes, from the data block the build fills with their base64.
function moduleBytes() {
    const encoded = $('module-data').textContent;
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(encoded);
    const text = atob(encoded);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
}

function cString(pointer) {
    if (!pointer) return '';
    const memory = new Uint8Array(wasm.memory.buffer);
    let end = pointer;
    while (memory[end] !== 0) end++;
    return decoder.decode(memory.subarray(pointer, end));
}

// Writes text, ended by a zero, into the module's input buffer; returns its length in bytes,
// or -1 (with nothing written) for a text too long for the buffer, which is then no address
// and no code rather than the start of one. A field's text is cut before it comes here.
function putInput(text) {
    const size = wasm.inputBufferSize();
    const view = new Uint8Array(wasm.memory.buffer, wasm.inputBuffer(), size);
    const { read, written } = encoder.encodeInto(text, view.subarray(0, size - 1));
    view[read < text.length ? 0 : written] = 0;
    return read < text.length ? -1 : written;
}

// Settings, kept in local storage.
const options = {
    type: 0, header: true, format: true, pcLeft: false, compact: false,
    sa1: ['00', '01', '02', '03'], bmaps: '0', sdd1: ['0', '1', '2', '3'], spc7110: ['0', '1', '2'],
};
// The chips' bank registers: the inputs, their stored texts and the module's setter.
const ChipRegisters = [
    { type: Sdd1Type, id: 'sdd1', set: (values) => wasm.setSdd1Registers(...values) },
    { type: Spc7110Type, id: 'spc7110', set: (values) => wasm.setSpc7110Registers(...values) },
];
const ChipBlockText = /^[0-7]$/;
let lastInput = { side: SnesSide, text: '' };

function loadStored(key, into) {
    try {
        const stored = JSON.parse(localStorage.getItem(key) || 'null');
        if (stored && typeof stored === 'object') {
            for (const name of Object.keys(into)) {
                if (typeof stored[name] === typeof into[name]) into[name] = stored[name];
            }
        }
    } catch {
        // Storage may be off or hold something else; the defaults stand.
    }
}

function store(key, value) {
    try {
        localStorage.setItem(key, JSON.stringify(value));
    } catch {
        // Without storage the page still works; it just forgets.
    }
}

// The converter.
const field = [null, null];
const label = [null, null];
let announceTimer = 0;
let storeTimer = 0;

// The last input goes to storage when typing pauses (a write per key would cost more than
// the conversion) and when the page is left.
function storeInputSoon() {
    clearTimeout(storeTimer);
    storeTimer = setTimeout(() => store(InputKey, lastInput), StoreDelay);
}

let appliedSa1 = [0, 1, 2, 3, 0]; // the registers and BMAPS the engine took last
const appliedChip = { sdd1: [0, 1, 2, 3], spc7110: [0, 1, 2] };

function applyMapping() {
    const type = Number(options.type);
    wasm.setMapping(type, options.header, options.format);
    const registers = options.sa1.map((text) => parseInt(text, 16));
    const written = options.sa1.map((text) => /^[0-9A-Fa-f]{1,2}$/.test(text));
    const valid = written.every(Boolean) && /^[0-9]{1,2}$/.test(options.bmaps) &&
        wasm.setSa1Registers(...registers, Number(options.bmaps));
    if (valid) appliedSa1 = [...registers, Number(options.bmaps)];
    // The engine takes the five together or not at all.
    for (const id of ['cxb', 'dxb', 'exb', 'fxb', 'bmaps']) $(id).setAttribute('aria-invalid', String(!valid));
    $('sa1-note').textContent = valid ? '' : 'Not valid: the registers keep their last values ' +
        '(bits 0-2 and 7; BMAPS 0 to 31).';
    $('sa1').hidden = type !== Sa1Type;
    for (const chip of ChipRegisters) {
        const texts = options[chip.id];
        const values = texts.map(Number);
        const valid = texts.every((text) => ChipBlockText.test(text)) && chip.set(values);
        if (valid) appliedChip[chip.id] = values;
        texts.forEach((_, i) => $(`${chip.id}-${i}`).setAttribute('aria-invalid', String(!valid)));
        $(`${chip.id}-note`).textContent = valid ? '' : 'Not valid: the registers keep their last values.';
        $(chip.id).hidden = type !== chip.type;
    }
    $('pc-side').querySelector('label').textContent =
        SavestateTypes.includes(type) ? 'ZSNES savestate offset' : 'PC file offset';
}

function showArrow(from) {
    // The arrow points from the edited field to the result, whichever side is on the left.
    const fromLeft = (from === PcSide) === options.pcLeft;
    const arrow = $('arrow');
    arrow.textContent = fromLeft ? '\u2192' : '\u2190';
    arrow.dataset.from = from === SnesSide ? 'snes' : 'pc';
}

function clearConverter() {
    field[SnesSide].value = '';
    field[PcSide].value = '';
    label[SnesSide].textContent = '';
    label[PcSide].textContent = '';
    $('arrow').textContent = '';
    lastInput = { side: SnesSide, text: '' };
    storeInputSoon();
    announce('Cleared');
}

function announce(text) {
    clearTimeout(announceTimer);
    announceTimer = setTimeout(() => { $('live').textContent = text; }, AnnounceDelay);
}

// The edited field's text converted into the other field, as the window does on each key.
function convertFrom(side) {
    // The window reads 18 UTF-16 units and the engine its first 18 bytes of UTF-8 of them.
    const text = field[side].value.slice(0, FieldCharacters);
    putInput(text);
    if (!wasm.convertField(side)) return;
    const other = 1 - side;
    field[other].value = cString(wasm.valueText(other));
    label[SnesSide].textContent = cString(wasm.labelText(SnesSide)).replace('\r\n', '\n');
    label[PcSide].textContent = cString(wasm.labelText(PcSide)).replace('\r\n', '\n');
    showArrow(side);
    lastInput = { side, text: field[side].value };
    storeInputSoon();
    announce(`${cString(wasm.captionText(SnesSide))} ${field[SnesSide].value}, ` +
        `${cString(wasm.captionText(PcSide))} ${field[PcSide].value}`);
}

function reconvert() {
    if (field[lastInput.side].value !== '' || field[1 - lastInput.side].value !== '')
        convertFrom(lastInput.side);
}

function setLayout() {
    $('fields').classList.toggle('swapped', options.pcLeft);
    $('pc-left').checked = options.pcLeft;
    document.body.classList.toggle('full', !options.compact);
    document.body.classList.toggle('compact', options.compact);
    const toggle = $('view-toggle');
    toggle.textContent = options.compact ? 'Full view' : 'Compact view';
    toggle.setAttribute('aria-pressed', String(options.compact));
    if (lastInput.text !== '') showArrow(lastInput.side);
}

function optionsChanged() {
    store(OptionsKey, options);
    applyMapping();
    reconvert();
    refreshList();
    refreshCheat();
    requestMap();
}

function showOptions() {
    $('type').value = String(options.type);
    $('header').checked = options.header;
    $('format').checked = options.format;
    ['cxb', 'dxb', 'exb', 'fxb'].forEach((id, i) => { $(id).value = options.sa1[i]; });
    $('bmaps').value = options.bmaps;
    for (const chip of ChipRegisters) options[chip.id].forEach((text, i) => { $(`${chip.id}-${i}`).value = text; });
}

function bindConverter() {
    field[SnesSide] = $('snes-field');
    field[PcSide] = $('pc-field');
    label[SnesSide] = $('snes-label');
    label[PcSide] = $('pc-label');
    for (const side of [SnesSide, PcSide]) {
        field[side].addEventListener('input', () => convertFrom(side));
        field[side].addEventListener('keydown', (event) => {
            if (event.key === 'Enter') {
                event.preventDefault();
                $('rom-file').click(); // as the window's Enter: open an image to detect from
            }
        });
    }
    $('converter').addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            clearConverter();
            field[SnesSide].focus();
        }
    });
    $('type').addEventListener('change', () => {
        options.type = Number($('type').value);
        optionsChanged();
    });
    $('header').addEventListener('change', () => {
        options.header = $('header').checked;
        optionsChanged();
    });
    $('format').addEventListener('change', () => {
        options.format = $('format').checked;
        optionsChanged();
    });
    const swap = (pcLeft) => {
        options.pcLeft = pcLeft;
        store(OptionsKey, options);
        setLayout();
    };
    $('pc-left').addEventListener('change', () => swap($('pc-left').checked));
    $('swap').addEventListener('click', () => swap(!options.pcLeft));
    ['cxb', 'dxb', 'exb', 'fxb'].forEach((id, i) => {
        $(id).addEventListener('input', () => {
            options.sa1[i] = $(id).value.trim();
            optionsChanged();
        });
    });
    $('bmaps').addEventListener('input', () => {
        options.bmaps = $('bmaps').value.trim();
        optionsChanged();
    });
    for (const chip of ChipRegisters) {
        options[chip.id].forEach((_, i) => $(`${chip.id}-${i}`).addEventListener('input', () => {
            options[chip.id][i] = $(`${chip.id}-${i}`).value.trim();
            optionsChanged();
        }));
    }
    $('view-toggle').addEventListener('click', () => {
        options.compact = !options.compact;
        store(OptionsKey, options);
        setLayout();
        requestMap();
    });
}

// The ROM report.
let imageFileSize = 0; // of the image file last read, copier header included; 0 for none

function sizeText(bytes) {
    const units = [[1 << 30, 'GiB'], [1 << 20, 'MiB'], [1 << 10, 'KiB']];
    for (const [unit, name] of units) {
        if (bytes !== 0 && bytes % unit === 0) return `${bytes / unit} ${name}`;
    }
    return `${bytes} bytes`;
}

function declaredText(valid, bytes) {
    if (!valid) return 'invalid';
    return bytes === 0 ? 'none' : sizeText(bytes);
}

function cartText(r) {
    if (!r.cartKnown) return 'unknown';
    let text = 'ROM';
    if (r.coprocessor) {
        text += ` + ${r.coprocessor}`;
        if (r.chipSubTypeUsed) text += ` (sub-type ${hex(r.chipSubType, 2)})`;
    }
    if (r.ram) text += ' + RAM';
    if (r.battery) text += ' + battery';
    if (r.rtc) text += ' + RTC';
    return text;
}

function reportRows(name, r) {
    const rows = [['File', name]];
    if (r.copierHeader) {
        rows.push(['Size', `${r.fileSize} bytes: a 512-byte copier header and ${r.imageSize} bytes`]);
        rows.push(['Copier header', `${r.copierKind}; bytes 0-1 give ${r.copierBlocks} blocks of ` +
            `8 KiB, ${r.copierBlocksMatch ? 'as the image holds' : 'not as the image holds'}`]);
    } else {
        rows.push(['Size', `${r.fileSize} bytes (${sizeText(r.imageSize)})`]);
        rows.push(['Copier header', 'none']);
    }
    if (!r.chosen) {
        rows.push(['Header', `none: ${r.status}`]);
        if (r.reason) rows.push(['Reason', r.reason]);
        if (r.checksumRead) rows.push(['Checksum', `computed ${hex(r.computedChecksum, 4)}`]);
        return rows;
    }
    const filePlace = r.place + r.fileSize - r.imageSize;
    rows.push(['Header place', `${hex(r.place, 1)} (file offset ${hex(filePlace, 1)}), by ${r.chosenBy}`]);
    if (r.reason) rows.push(['Reason', r.reason]);
    rows.push(['Title', r.title]);
    rows.push(['Map mode', `${hex(r.mapMode, 2)}: ${r.mapping}, ${r.fast ? 'fast' : 'slow'}`]);
    rows.push(['Cartridge', `${hex(r.cartType, 2)}: ${cartText(r)}`]);
    rows.push(['ROM size', `${hex(r.romSizeCode, 2)}: ${declaredText(r.romSizeValid, r.romSize)} ` +
        `(image ${sizeText(r.imageSize)})`]);
    rows.push(['SRAM size', `${hex(r.sramSizeCode, 2)}: ${declaredText(r.sramSizeValid, r.sramSize)}`]);
    rows.push(['Region', r.region ? `${hex(r.regionCode, 2)}: ${r.region}, ${r.video}`
        : `${hex(r.regionCode, 2)}: unknown`]);
    rows.push(['Maker', r.extendedHeader
        ? `${hex(r.maker, 2)}: extended header, maker ${r.makerCode}, game ${r.gameCode}, ` +
          `expansion RAM ${declaredText(r.expansionRamValid, r.expansionRam)}`
        : hex(r.maker, 2)]);
    rows.push(['Version', `1.${r.version}`]);
    rows.push(['Checksum', `stored ${hex(r.checksum, 4)}, computed ${hex(r.computedChecksum, 4)}: ` +
        `${r.checksumOk ? 'OK' : 'BAD'}; complement ${hex(r.complement, 4)}` +
        `${r.complementAgrees ? '' : ' does not agree'}`, r.checksumOk ? 'ok' : 'bad']);
    rows.push(['Vectors', `reset ${hex(r.resetVector, 4)}, NMI ${hex(r.nmiVector, 4)}`]);
    rows.push(['Type', `${TypeNames[r.suggestedType]}, ${r.copierHeader ? 'with' : 'without'} ` +
        'copier header (set)']);
    if (r.notice) rows.push(['Notice', r.notice, 'bad']);
    return rows;
}

function fillTable(table, rows) {
    const body = table.tBodies[0];
    body.replaceChildren(...rows.map(([name, value, verdict]) => {
        const row = document.createElement('tr');
        const head = document.createElement('th');
        head.scope = 'row';
        head.textContent = name;
        const cell = document.createElement('td');
        cell.textContent = value;
        if (verdict) cell.className = verdict;
        row.append(head, cell);
        return row;
    }));
    table.hidden = rows.length === 0;
}

async function readImage(file) {
    const status = $('rom-status');
    status.textContent = `Reading ${file.name}\u2026`;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const buffer = wasm.imageBuffer(bytes.length);
    if (!buffer) {
        status.textContent = `${file.name}: too large (at most 128 MiB).`;
        return;
    }
    new Uint8Array(wasm.memory.buffer, buffer, bytes.length).set(bytes);
    const text = cString(wasm.reportImage(bytes.length));
    if (!text) {
        status.textContent = `${file.name}: cannot be reported.`;
        return;
    }
    const r = JSON.parse(text);
    fillTable($('report'), reportRows(file.name, r));
    imageFileSize = r.fileSize;
    options.header = r.copierHeader;
    if (r.chosen) {
        options.type = r.suggestedType;
        status.textContent = `${file.name}: ${TypeNames[r.suggestedType]}, checksum ` +
            `${r.checksumOk ? 'OK' : 'BAD'}.`;
    } else {
        status.textContent = `${file.name}: no internal header found; the type stays.`;
    }
    showOptions();
    optionsChanged();
}

function bindRom() {
    $('rom-file').addEventListener('change', () => {
        const file = $('rom-file').files[0];
        if (file) readImage(file);
    });
    document.addEventListener('dragover', (event) => {
        event.preventDefault();
        document.body.classList.add('dragging');
    });
    document.addEventListener('dragleave', (event) => {
        if (event.relatedTarget === null) document.body.classList.remove('dragging');
    });
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        document.body.classList.remove('dragging');
        const file = event.dataTransfer.files[0];
        if (file) readImage(file);
    });
}

// The list converter: one address a line, in the strict forms zorvane-cli reads.
let listRows = [];

function refreshList() {
    const side = Number(document.querySelector('input[name="list-side"]:checked').value);
    const lines = $('list-input').value.split(/\r?\n/).slice(0, ListLineLimit);
    listRows = [];
    let rejected = 0;
    for (const line of lines) {
        const length = putInput(line);
        const reading = length < 0 ? ReadRejected : wasm.readStrictLine(length);
        if (reading === ReadSkipped) continue;
        if (reading !== ReadAddress || !wasm.convertValue(side, wasm.strictAddress())) {
            listRows.push([line.trim(), '', '', 'not an address', '', '']);
            rejected++;
            continue;
        }
        const value = (s) => (wasm.conversionHasValue(s) ? cString(wasm.valueText(s)) : 'N/A');
        listRows.push([line.trim(), value(SnesSide), value(PcSide),
            RegionNames[wasm.conversionRegion()], cString(wasm.captionText(SnesSide)),
            cString(wasm.captionText(PcSide))]);
    }
    const table = $('list-table');
    table.tBodies[0].replaceChildren(...listRows.map((cells) => {
        const row = document.createElement('tr');
        if (cells[3] === 'not an address') row.className = 'bad';
        for (const text of cells) {
            const cell = document.createElement('td');
            cell.textContent = text;
            row.append(cell);
        }
        return row;
    }));
    table.hidden = listRows.length === 0;
    $('list-status').textContent = listRows.length === 0 ? ''
        : `${listRows.length} ${listRows.length === 1 ? 'line' : 'lines'}` +
          (rejected ? `, ${rejected} not an address` : '');
}

const ListHeadings = ['input', 'snes', 'pc', 'region', 'snesCaption', 'pcCaption'];

function listAsText() {
    const widths = ListHeadings.map((_, i) => Math.max(...listRows.map((r) => r[i].length)));
    return listRows.map((r) => r.map((cell, i) => cell.padEnd(widths[i])).join('  ').trimEnd())
        .join('\n') + '\n';
}

function csvCell(text) {
    return /[",\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

function listAsCsv() {
    return [ListHeadings, ...listRows].map((r) => r.map(csvCell).join(',')).join('\r\n') + '\r\n';
}

async function copyText(text, what) {
    try {
        await navigator.clipboard.writeText(text);
    } catch {
        const area = document.createElement('textarea');
        area.value = text;
        document.body.append(area);
        area.select();
        document.execCommand('copy');
        area.remove();
    }
    $('list-status').textContent = `Copied ${listRows.length} lines as ${what}.`;
}

function bindList() {
    $('list-input').addEventListener('input', refreshList);
    $('list-input').addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            $('list-input').value = '';
            refreshList();
        }
    });
    document.querySelectorAll('input[name="list-side"]').forEach((radio) =>
        radio.addEventListener('change', refreshList));
    $('copy-text').addEventListener('click', () => listRows.length && copyText(listAsText(), 'text'));
    $('copy-csv').addEventListener('click', () => listRows.length && copyText(listAsCsv(), 'CSV'));
}

// The cheat box.
function refreshCheat() {
    const text = $('cheat-input').value.trim();
    const rows = [];
    let status = '';
    if (text !== '') {
        const fits = putInput(text) >= 0;
        let address = 0;
        let value = 0;
        let found = false;
        if (fits && wasm.decodeCheat()) {
            address = wasm.cheatAddress();
            value = wasm.cheatValue();
            rows.push(['Code', wasm.cheatKind() === 0 ? 'Game Genie' : 'Pro Action Replay']);
            found = true;
        } else if (fits && wasm.encodeCheatPair()) {
            address = wasm.pairAddressValue(0);
            value = wasm.pairAddressValue(1);
            found = true;
        }
        if (found) {
            rows.push(['Address', bankForm(address)], ['Value', `$${hex(value, 2)}`]);
            if (wasm.convertValue(SnesSide, address)) {
                const caption = cString(wasm.captionText(PcSide));
                rows.push([wasm.conversionRegion() === 0 ? 'ROM offset' : 'Offset',
                    wasm.conversionHasValue(PcSide)
                        ? `${cString(wasm.valueText(PcSide))} (${caption})` : caption]);
            }
            putInput(`${hex(address, 6)}:${hex(value, 2)}`);
            if (wasm.encodeCheatPair()) {
                rows.push(['Game Genie', cString(wasm.encodedCheat(0))],
                    ['Pro Action Replay', cString(wasm.encodedCheat(1))]);
            }
        } else {
            status = 'Not a cheat code, nor ADDRESS:VALUE.';
        }
    }
    fillTable($('cheat-table'), rows);
    $('cheat-status').textContent = status;
}

function bindCheat() {
    $('cheat-input').addEventListener('input', refreshCheat);
    $('cheat-input').addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            $('cheat-input').value = '';
            refreshCheat();
        }
    });
}

// The memory map. The scan converts every SNES address, which takes a while, so a worker
// runs it on its own copy of the module and sends back each cell's region and address.
function mapWorker() {
    const NoFiles = { wasi_snapshot_preview1: { fd_close: () => 8, fd_seek: () => 8, fd_write: () => 8 } };
    let instance = null;
    self.onmessage = async ({ data }) => {
        if (!instance) instance = await WebAssembly.instantiate(data.module, NoFiles);
        const e = instance.exports;
        e.setMapping(data.type, data.header, true);
        e.setSa1Registers(...data.sa1, data.bmaps);
        e.setSdd1Registers(...data.sdd1);
        e.setSpc7110Registers(...data.spc7110);
        const count = e.scanMap();
        const cells = data.cellCount;
        const region = new Uint8Array(cells).fill(255);
        const address = new Uint32Array(cells);
        const rank = new Uint8Array(cells).fill(255);
        for (let i = 0; i < count; i++) {
            const run = new Uint32Array(e.memory.buffer, e.mapRun(i), 8);
            const [firstBank, lastBank, firstOffset, lastOffset, kind] = run;
            const r = data.priority.indexOf(kind);
            for (let bank = firstBank; bank <= lastBank; bank++) {
                for (let s = firstOffset >> 12; s <= lastOffset >> 12; s++) {
                    const cell = bank * data.slices + s;
                    if (r < rank[cell]) {
                        rank[cell] = r;
                        region[cell] = kind;
                        address[cell] = (bank << 16 | Math.max(firstOffset, s << 12)) >>> 0;
                    }
                }
            }
        }
        self.postMessage({ key: data.key, ok: count > 0, region, address });
    };
}

let worker = null;
let mapCells = null; // { region, address } of the last scan shown
let mapKey = '';
let pendingKey = '';
const mapCache = new Map(); // scans by mapping, so switching back is at once
let cursor = -1; // the cell the keyboard or pointer is on

function mappingKey() {
    const type = Number(options.type);
    const chip = ChipRegisters.find((c) => c.type === type);
    const registers = type === Sa1Type ? appliedSa1.join(',') : chip ? appliedChip[chip.id].join(',') : '';
    return `${type}|${registers}`;
}

function requestMap() {
    if (options.compact || !compiled) return;
    const key = mappingKey();
    if (key === mapKey || key === pendingKey) {
        drawMap();
        return;
    }
    if (mapCache.has(key)) {
        pendingKey = '';
        showScan(mapCache.get(key));
        return;
    }
    if (!worker) {
        const source = `(${mapWorker.toString()})()`;
        worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
        worker.onmessage = ({ data }) => {
            mapCache.set(data.key, data);
            if (data.key !== pendingKey) return;
            pendingKey = '';
            showScan(data);
        };
    }
    pendingKey = key;
    worker.postMessage({
        module: compiled, key, type: Number(options.type), header: options.header,
        sa1: appliedSa1.slice(0, 4), bmaps: appliedSa1[4], sdd1: appliedChip.sdd1,
        spc7110: appliedChip.spc7110, cellCount: BankCount * SlicesPerBank,
        slices: SlicesPerBank, priority: RegionPriority,
    });
    $('map-readout').textContent = 'Scanning the memory map\u2026';
}

function showScan(scan) {
    mapKey = scan.key;
    mapCells = scan.ok ? scan : null;
    $('map').dataset.scanned = mapKey;
    drawMap();
    if (cursor >= 0) showCell(cursor);
    else $('map-readout').textContent = '';
}

// Cell index (bank * 16 + slice) of a grid position, and back.
function cellAt(x, y) {
    const bank = (y >> 2) * BankColumns + (x >> 2);
    return bank * SlicesPerBank + (y & 3) * SliceColumns + (x & 3);
}

function gridOf(cell) {
    const bank = cell >> 4;
    const slice = cell & 15;
    return [(bank % BankColumns) * SliceColumns + (slice & 3), (bank >> 4) * SliceColumns + (slice >> 2)];
}

function mapGeometry() {
    const gap = 1; // between banks
    const width = $('map-canvas').parentElement.clientWidth - (BankColumns - 1) * gap;
    const cell = Math.max(MapCellMin, Math.min(MapCellMax, Math.floor(width / GridCells)));
    return { cell, gap, size: GridCells * cell + (BankColumns - 1) * gap };
}

function cellBeyondImage(cell) {
    if (!imageFileSize || mapCells.region[cell] !== 0) return false;
    if (!wasm.convertValue(SnesSide, mapCells.address[cell])) return false;
    // A file offset past the file's end, as zorvane-cli --rom judges one.
    return wasm.conversionAddress(PcSide) >= imageFileSize;
}

// The cells are drawn once per scan, size, image or colour scheme into a canvas of their own;
// a move of the cursor only copies that and outlines its cell.
let mapBase = null;
let mapBaseKey = '';

function drawCells(geometry, ratio, style) {
    const { cell, gap, size } = geometry;
    const key = `${mapKey}|${size}|${ratio}|${imageFileSize}|${options.header}|${style.getPropertyValue('--map-rom')}`;
    if (mapBase && key === mapBaseKey) return mapBase;
    mapBase = mapBase || document.createElement('canvas');
    mapBase.width = size * ratio;
    mapBase.height = size * ratio;
    const context = mapBase.getContext('2d');
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    const colours = RegionKeys.map((name) => style.getPropertyValue(`--map-${name}`).trim());
    const beyond = style.getPropertyValue('--map-beyond').trim();
    for (let i = 0; i < BankCount * SlicesPerBank; i++) {
        const [x, y] = gridOf(i);
        const px = x * cell + (x >> 2) * gap;
        const py = y * cell + (y >> 2) * gap;
        context.fillStyle = colours[mapCells.region[i]] || colours[RegionKeys.length - 1];
        context.fillRect(px, py, cell, cell);
        if (cellBeyondImage(i)) {
            context.fillStyle = beyond;
            context.fillRect(px, py, cell, cell);
        }
    }
    mapBaseKey = key;
    drawLegend();
    return mapBase;
}

function drawLegend() {
    const legend = $('legend');
    legend.replaceChildren(...RegionKeys.map((key, i) => {
        const item = document.createElement('li');
        item.innerHTML = `<span class="swatch" style="background:var(--map-${key})"></span>`;
        item.append(RegionNames[i]);
        return item;
    }));
    if (imageFileSize) {
        const item = document.createElement('li');
        item.innerHTML = '<span class="swatch beyond"></span>';
        item.append('ROM past the image');
        legend.append(item);
    }
}

function drawMap() {
    const canvas = $('map-canvas');
    if (!mapCells || options.compact) return;
    const geometry = mapGeometry();
    const { cell, gap, size } = geometry;
    const ratio = window.devicePixelRatio || 1;
    const style = getComputedStyle(document.body);
    const base = drawCells(geometry, ratio, style);
    if (canvas.width !== size * ratio) {
        canvas.width = size * ratio;
        canvas.height = size * ratio;
        canvas.style.width = `${size}px`;
        canvas.style.height = `${size}px`;
    }
    const context = canvas.getContext('2d');
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.drawImage(base, 0, 0);
    if (cursor >= 0) {
        const [x, y] = gridOf(cursor);
        context.setTransform(ratio, 0, 0, ratio, 0, 0);
        context.strokeStyle = style.getPropertyValue('--fg').trim();
        context.lineWidth = 1.5;
        context.strokeRect(x * cell + (x >> 2) * gap + 0.75, y * cell + (y >> 2) * gap + 0.75,
            cell - 1.5, cell - 1.5);
    }
}

function showCell(cell) {
    const readout = $('map-readout');
    if (cell < 0 || !mapCells) return;
    const bank = cell >> 4;
    const start = (cell & 15) * SliceSize;
    const address = mapCells.address[cell];
    const region = mapCells.region[cell];
    let text = `${hex(bank, 2)}:${hex(start, 4)}-${hex(start + SliceSize - 1, 4)}  ` +
        `${RegionNames[region] ?? 'open'}  ${bankForm(address)}`;
    if (wasm.convertValue(SnesSide, address)) {
        text += ` ${cString(wasm.captionText(SnesSide))} \u2192 ` +
            (wasm.conversionHasValue(PcSide)
                ? `${cString(wasm.valueText(PcSide))} ${cString(wasm.captionText(PcSide))}`
                : cString(wasm.captionText(PcSide)));
        if (cellBeyondImage(cell)) text += ' (past the image)';
    }
    readout.textContent = text;
    readout.dataset.region = RegionKeys[region] ?? 'open';
    readout.dataset.address = hex(address, 6);
}

function pointerCell(event) {
    const { cell, gap } = mapGeometry();
    const box = $('map-canvas').getBoundingClientRect();
    const grid = (offset) => {
        const bankSpan = SliceColumns * cell + gap;
        const block = Math.floor(offset / bankSpan);
        const inside = Math.min(SliceColumns - 1, Math.floor((offset - block * bankSpan) / cell));
        return block * SliceColumns + inside;
    };
    const x = grid(event.clientX - box.left);
    const y = grid(event.clientY - box.top);
    if (x < 0 || y < 0 || x >= GridCells || y >= GridCells) return -1;
    return cellAt(x, y);
}

function fillFromCell(cell) {
    if (cell < 0 || !mapCells) return;
    field[SnesSide].value = bankForm(mapCells.address[cell]);
    convertFrom(SnesSide);
}

function moveCursor(cell) {
    cursor = cell;
    drawMap();
    showCell(cell);
}

function bindMap() {
    const canvas = $('map-canvas');
    canvas.addEventListener('pointermove', (event) => {
        const cell = pointerCell(event);
        if (cell >= 0 && cell !== cursor) moveCursor(cell);
    });
    canvas.addEventListener('click', (event) => fillFromCell(pointerCell(event)));
    canvas.addEventListener('keydown', (event) => {
        const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
        if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            fillFromCell(cursor);
            return;
        }
        const move = moves[event.key];
        if (!move) return;
        event.preventDefault();
        const [x, y] = cursor < 0 ? [0, 0] : gridOf(cursor);
        const nx = Math.min(GridCells - 1, Math.max(0, x + move[0]));
        const ny = Math.min(GridCells - 1, Math.max(0, y + move[1]));
        moveCursor(cellAt(nx, ny));
    });
    canvas.addEventListener('focus', () => { if (cursor < 0) moveCursor(0); });
    window.addEventListener('resize', drawMap);
    matchMedia('(prefers-color-scheme: dark)').addEventListener('change', drawMap);
}

// The converter first: it takes keys as soon as the options and the last input are back.
// The other tools are bound, and shown, in the task after.
function start() {
    // Compiled at once: the module is small, and the browser's background compile of it
    // costs more in waiting for its turn than in compiling.
    compiled = new WebAssembly.Module(moduleBytes());
    wasm = new WebAssembly.Instance(compiled, NoFileCalls).exports;
    loadStored(OptionsKey, options);
    loadStored(InputKey, lastInput);
    if (!Number.isInteger(options.type) || options.type < 0 || options.type >= TypeNames.length)
        options.type = 0;
    const texts = (list, count) => Array.isArray(list) && list.length === count &&
        list.every((text) => typeof text === 'string');
    if (!texts(options.sa1, 4)) options.sa1 = ['00', '01', '02', '03'];
    if (!texts(options.sdd1, 4)) options.sdd1 = ['0', '1', '2', '3'];
    if (!texts(options.spc7110, 3)) options.spc7110 = ['0', '1', '2'];
    bindConverter();
    window.addEventListener('pagehide', () => store(InputKey, lastInput));
    showOptions();
    applyMapping();
    setLayout();
    const side = lastInput.side === PcSide ? PcSide : SnesSide;
    if (typeof lastInput.text === 'string' && lastInput.text !== '') {
        field[side].value = lastInput.text;
        convertFrom(side);
    }
    performance.mark('zorvane-ready'); // the converter converts from here on
    setTimeout(startTools, 0);
}

function startTools() {
    $('version').textContent = `Zorvane ${Version}: the engine runs in this page, offline.`;
    bindRom();
    bindList();
    bindCheat();
    bindMap();
    document.body.classList.remove('loading');
    document.documentElement.dataset.ready = 'true';
    // The map's scan starts once the page has drawn.
    requestAnimationFrame(() => setTimeout(requestMap, 0));
}

start();
