// The web page against its floor, side by side in one run of Debian's chromium (headless):
// the sizes against their limits, the time from navigation until the page converts against a
// bare page with the same two fields and no module, and one keystroke's conversion and
// redraw (median of many, measured in the page) against the bare page copying the text.
// Run by hand: cmake --build --preset native --target web_page_bench
import { writeFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, pageUrl, pagePath } from '../web/browser.mjs';

const Rounds = 25;
const Batches = 200;
const BatchKeystrokes = 20; // the page's clock ticks in 0.1 ms; a batch spans several ticks
const WasmLimit = 64 * 1024;
const PageLimit = 200 * 1024;

// The floor: two fields whose input handler writes the other field and its label.
const BarePageText = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>bare</title></head>
<body><input id="snes-field"><output id="snes-label"></output>
<input id="pc-field"><output id="pc-label"></output>
<script type="module">
const snes = document.getElementById('snes-field');
const pc = document.getElementById('pc-field');
snes.addEventListener('input', () => {
    pc.value = snes.value;
    document.getElementById('pc-label').textContent = snes.value;
});
@STORAGE@performance.mark('zorvane-ready');
</script></body></html>`;
const BarePage = BarePageText.replace('@STORAGE@', '');
// The same, reading the two storage keys the page reads before it converts: the first
// access to local storage is most of what the page spends beyond the bare one.
const StoragePage = BarePageText.replace('@STORAGE@',
    "localStorage.getItem('zorvane.options');\nlocalStorage.getItem('zorvane.input');\n");

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

async function readyTime(browser, url) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('zorvane-ready').length > 0);
    const time = await page.evaluate(() => performance.getEntriesByName('zorvane-ready')[0].startTime);
    await page.close();
    return time;
}

async function keystrokeTime(browser, url) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('zorvane-ready').length > 0);
    const times = await page.evaluate(([batches, keystrokes]) => {
        const field = document.getElementById('snes-field');
        const label = document.getElementById('pc-label');
        const times = [];
        for (let b = 0; b < batches; b++) {
            const start = performance.now();
            for (let i = 0; i < keystrokes; i++) {
                field.value = (((b * keystrokes + i) * 0x9E3779B1) >>> 8).toString(16);
                field.dispatchEvent(new Event('input'));
                void label.offsetHeight; // the redraw's layout
            }
            times.push((performance.now() - start) / keystrokes);
        }
        return times;
    }, [Batches, BatchKeystrokes]);
    await page.close();
    return median(times);
}

const scratch = mkdtempSync(join(tmpdir(), 'zorvane-bench-'));
const bareUrl = pathToFileURL(join(scratch, 'bare.html')).href;
const storageUrl = pathToFileURL(join(scratch, 'storage.html')).href;
writeFileSync(join(scratch, 'bare.html'), BarePage);
writeFileSync(join(scratch, 'storage.html'), StoragePage);
const browser = await launch();
try {
    const zorvane = [];
    const bare = [];
    const storage = [];
    for (const url of [pageUrl, bareUrl, storageUrl]) await readyTime(browser, url); // warm caches
    for (let i = 0; i < Rounds; i++) {
        zorvane.push(await readyTime(browser, pageUrl));
        bare.push(await readyTime(browser, bareUrl));
        storage.push(await readyTime(browser, storageUrl));
    }
    const keyZorvane = await keystrokeTime(browser, pageUrl);
    const keyBare = await keystrokeTime(browser, bareUrl);
    const wasmSize = statSync(join(pagePath, '..', 'zorvane.wasm')).size;
    const pageSize = statSync(pagePath).size;
    const rows = [
        ['measure', 'zorvane', 'floor / limit', 'ratio'],
        ['.wasm size (bytes)', wasmSize, `${WasmLimit} limit`, (wasmSize / WasmLimit).toFixed(2)],
        ['page size (bytes)', pageSize, `${PageLimit} limit`, (pageSize / PageLimit).toFixed(2)],
        [`navigation to converting, median of ${Rounds} (ms)`, median(zorvane).toFixed(1),
            `${median(bare).toFixed(1)} bare page`, (median(zorvane) / median(bare)).toFixed(2)],
        ['  the same against the bare page reading storage (ms)', median(zorvane).toFixed(1),
            `${median(storage).toFixed(1)} bare + storage`, (median(zorvane) / median(storage)).toFixed(2)],
        [`one keystroke, median of ${Batches} batches (ms)`, keyZorvane.toFixed(4),
            `${keyBare.toFixed(4)} bare page`, (keyZorvane / keyBare).toFixed(2)],
    ];
    const widths = rows[0].map((_, i) => Math.max(...rows.map((r) => String(r[i]).length)));
    for (const row of rows) console.log(row.map((cell, i) => String(cell).padEnd(widths[i])).join('  '));
} finally {
    await browser.close();
    rmSync(scratch, { recursive: true, force: true });
}
