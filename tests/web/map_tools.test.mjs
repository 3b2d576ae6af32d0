// The memory map, the list converter and the cheat box against zorvane-cli: the cells a
// pointer or the arrow keys land on name the region the CLI gives their address, a click
// fills the field, a pasted list converts and copies as CSV, codes decode and encode.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, gotoPage } from './browser.mjs';
import { cliJson, TypeNames } from './cli.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const CliRegion = { rom: 'rom', wram: 'wram', sram: 'sram', register: 'register',
    reserved: 'reserved', vram: 'vram', invalid: 'open' };

// The pointer on the cell of bank and slice (4 KiB): banks in rows of 16, each a 4 x 4 block.
async function pointAt(page, bank, slice) {
    const box = await page.locator('#map-canvas').boundingBox();
    const cell = (box.width - 15) / 64;
    const x = (bank % 16) * (4 * cell + 1) + (slice % 4) * cell + cell / 2;
    const y = (bank >> 4) * (4 * cell + 1) + (slice >> 2) * cell + cell / 2;
    await page.mouse.move(box.x + x, box.y + y);
    return page.locator('#map-readout').evaluate((readout) => ({ region: readout.dataset.region,
        address: readout.dataset.address, text: readout.textContent }));
}

test('map cells name the region zorvane-cli gives their address', async () => {
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    const known = [
        // type, bank, slice, region the cell shows
        [0, 0x00, 0x0, 'wram'], [0, 0x00, 0x2, 'register'], [0, 0x80, 0x8, 'rom'],
        [0, 0x70, 0x0, 'sram'], [0, 0x7E, 0x5, 'wram'], [2, 0x40, 0x3, 'rom'],
        [6, 0x00, 0x0, 'vram'], [6, 0x01, 0x0, 'open'], [7, 0x00, 0x2, 'register'],
        [7, 0x00, 0x3, 'sram'],
        [7, 0x40, 0x0, 'sram'], [8, 0x70, 0x0, 'sram'],
    ];
    for (let type = 0; type < TypeNames.length; type++) {
        await page.selectOption('#type', String(type));
        await page.waitForSelector(`#map[data-scanned^="${type}|"]`);
        await page.locator('#map-canvas').scrollIntoViewIfNeeded();
        // Spread over the whole space: every 7th bank, a different slice each time.
        const cells = [];
        for (let bank = 0; bank < 256; bank += 7) cells.push([bank, (bank * 5) % 16]);
        for (const [t, bank, slice] of known) if (t === type) cells.push([bank, slice]);
        const shown = [];
        for (const [bank, slice] of cells) shown.push(await pointAt(page, bank, slice));
        const expected = cliJson(['snes2pc', '-t', TypeNames[type], ...shown.map((s) => s.address)]);
        shown.forEach((s, i) => {
            const [bank, slice] = cells[i];
            assert.equal(s.region, CliRegion[expected[i].region], `${TypeNames[type]} ${s.text}`);
            assert.equal(parseInt(s.address, 16) >> 12, bank << 4 | slice, s.text); // inside the cell
        });
        for (const [t, bank, slice, region] of known) {
            if (t !== type) continue;
            assert.equal((await pointAt(page, bank, slice)).region, region, `${TypeNames[type]} ${bank}`);
        }
    }
    // A click puts the cell's address in the field; the arrow keys and Enter do too.
    await page.selectOption('#type', '0');
    await page.waitForSelector('#map[data-scanned^="0|"]');
    await page.locator('#map-canvas').scrollIntoViewIfNeeded();
    await pointAt(page, 0x80, 0x8);
    await page.mouse.down();
    await page.mouse.up();
    assert.equal(await page.inputValue('#snes-field'), '$80:8000');
    assert.equal(await page.inputValue('#pc-field'), '$00:0200');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    assert.equal(await page.inputValue('#snes-field'), '$80:9000');
    await context.close();
});

test('a pasted list converts line by line and copies as CSV', async () => {
    const { page, context } = await openPage(browser);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']).catch(() => {});
    await gotoPage(page);
    const lines = ['80:8000', '# a comment', '', '$C0FFEE', 'not one', '0x7E0010', '2100'];
    await page.click('#list-input');
    await page.keyboard.insertText(lines.join('\n'));
    const rows = await page.locator('#list-table tbody tr').evaluateAll((rows) =>
        rows.map((row) => Array.from(row.cells, (cell) => cell.textContent)));
    const addresses = lines.filter((line) => line !== '' && !line.startsWith('#'));
    const expected = cliJson(['snes2pc', ...addresses]);
    assert.equal(rows.length, addresses.length);
    rows.forEach((row, i) => {
        if (expected[i].error !== undefined || expected[i].region === undefined) {
            assert.equal(row[3], 'not an address', addresses[i]);
            return;
        }
        assert.equal(row[0], addresses[i]);
        assert.equal(row[2], expected[i].pc === null ? 'N/A' : expected[i].value, addresses[i]);
        assert.equal(row[4], expected[i].snesCaption);
        assert.equal(row[5], expected[i].pcCaption);
    });
    await page.click('#copy-csv');
    await page.locator('#list-status').filter({ hasText: 'Copied' }).waitFor();
    const csv = await page.evaluate(() => navigator.clipboard.readText());
    const csvLines = csv.trimEnd().split('\r\n');
    assert.equal(csvLines[0], 'input,snes,pc,region,snesCaption,pcCaption');
    assert.equal(csvLines[1], '80:8000,$80:8000,$00:0200,ROM,SNES LoROM,PC File Address');
    // File offsets the other way.
    await page.check('input[name="list-side"][value="1"]');
    const [back] = cliJson(['pc2snes', '10000']);
    await page.fill('#list-input', '10000');
    await page.dispatchEvent('#list-input', 'input');
    assert.equal(await page.locator('#list-table tbody tr').first().locator('td').nth(1).textContent(),
        back.value);
    await context.close();
});

test('cheat codes decode to address, value and offset, and encode back', async () => {
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    await page.selectOption('#type', '2');
    await page.click('#header');
    const codes = ['DDF7-8FDD', '7E0DBE05', 'c0ffee:42', '3C6D-4DDD'];
    const decoded = cliJson(['cheat', '-t', 'hirom', '--no-header', ...codes]);
    for (let i = 0; i < codes.length; i++) {
        await page.fill('#cheat-input', '');
        await page.click('#cheat-input');
        await page.keyboard.type(codes[i]);
        const value = (name) => page.locator('#cheat-table tr', { has: page.locator(`th:text-is("${name}")`) })
            .locator('td').textContent();
        const e = decoded[i];
        assert.equal(await value('Address'), `$${(e.address >> 16).toString(16).toUpperCase().padStart(2, '0')}:` +
            (e.address & 0xFFFF).toString(16).toUpperCase().padStart(4, '0'), codes[i]);
        assert.equal(await value('Value'), `$${e.value.toString(16).toUpperCase().padStart(2, '0')}`);
        const encoded = cliJson(['cheat', '--encode', `${e.address.toString(16)}:${e.value.toString(16)}`])[0];
        assert.equal(await value('Game Genie'), encoded.gameGenie);
        assert.equal(await value('Pro Action Replay'), encoded.par);
        if (e.region === 'rom') assert.match(await value('ROM offset'), /PC File Address/);
    }
    await page.fill('#cheat-input', '80:8000:EA');
    await page.dispatchEvent('#cheat-input', 'input');
    assert.match(await page.textContent('#cheat-table'), /3C6D-4DDD/);
    await page.fill('#cheat-input', 'XYZ');
    await page.dispatchEvent('#cheat-input', 'input');
    assert.match(await page.textContent('#cheat-status'), /Not a cheat code/);
    await page.keyboard.press('Escape');
    await context.close();
});
