// A ROM image given to the page, dropped or chosen: it is read in the page, its header
// report matches zorvane-cli info, the type and the header option follow it, and the
// memory map marks what lies past its end.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, openPage, gotoPage, screenshotDir } from './browser.mjs';
import { cliJson, TypeNames } from './cli.mjs';
import { makeImage } from './images.mjs';

let browser;
let scratch;
before(async () => {
    browser = await launch();
    scratch = mkdtempSync(join(tmpdir(), 'zorvane-web-'));
});
after(async () => {
    await browser?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// A drop of the file on the page, with the bytes in a DataTransfer as a drag would carry it.
async function dropFile(page, name, bytes) {
    const transfer = await page.evaluateHandle(([name, data]) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name));
        return transfer;
    }, [name, Buffer.from(bytes).toString('base64')]);
    await page.dispatchEvent('main', 'dragover', { dataTransfer: transfer });
    await page.dispatchEvent('main', 'drop', { dataTransfer: transfer });
}

const reportValue = (page, name) =>
    page.locator('#report tr', { has: page.locator(`th:text-is("${name}")`) }).locator('td').textContent();

test('an image fills the report as zorvane-cli info has it and sets type and header', async () => {
    const cases = [
        // name, image, how it arrives, page type expected
        ['hirom.sfc', { place: 'hirom', mapMode: 0x21, title: 'HIGH TEST' }, 'drop', 2],
        ['lorom.smc', { place: 'lorom', copier: true, goodChecksum: false }, 'choose', 0],
        ['sa1.sfc', { place: 'lorom', mapMode: 0x23, cartType: 0x35, title: 'SA1 TEST' }, 'drop', 7],
    ];
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    for (const [name, fields, how, type] of cases) {
        const bytes = makeImage(fields);
        const path = join(scratch, name);
        writeFileSync(path, bytes);
        const [info] = cliJson(['info', path]);
        const [held] = cliJson(['snes2pc', '--rom', path, '808000']);
        if (how === 'drop') await dropFile(page, name, bytes);
        else await page.setInputFiles('#rom-file', path);
        await page.locator('#rom-status').filter({ hasText: name }).filter({ hasNotText: 'Reading' }).waitFor();

        assert.equal(TypeNames[Number(await page.inputValue('#type'))], info.suggestedType, name);
        assert.equal(Number(await page.inputValue('#type')), type, name);
        assert.equal(await page.isChecked('#header'), info.copierHeader, name);
        assert.equal(TypeNames[Number(await page.inputValue('#type'))], held.type, name);
        assert.equal(await page.isChecked('#header'), held.header, name);
        assert.equal(await reportValue(page, 'Title'), info.title, name);
        const checksum = await reportValue(page, 'Checksum');
        const hex4 = (n) => n.toString(16).toUpperCase().padStart(4, '0');
        assert.match(checksum, new RegExp(`^stored ${hex4(info.checksum)}, computed ` +
            `${hex4(info.computedChecksum)}: ${info.checksumOk ? 'OK' : 'BAD'}`), name);
        assert.match(await page.textContent('#rom-status'), info.checksumOk ? /checksum OK/ : /checksum BAD/);
        if (info.notice) assert.match(await reportValue(page, 'Notice'), /SA-1/);
    }
    await context.close();
});

test('an image without a header is reported so and keeps the type', async () => {
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    await page.selectOption('#type', '4');
    await dropFile(page, 'blank.bin', new Uint8Array(0x8000));
    await page.locator('#rom-status').filter({ hasText: 'no internal header' }).waitFor();
    assert.equal(await page.inputValue('#type'), '4');
    assert.match(await reportValue(page, 'Header'), /^none: /);
    await context.close();
});

test('the map marks ROM past the loaded image', async () => {
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    await dropFile(page, 'small.sfc', makeImage({ place: 'lorom', size: 0x40000, romSizeCode: 0x08 }));
    await page.locator('#rom-status').filter({ hasText: 'small.sfc:' }).waitFor();
    await page.waitForSelector('#map[data-scanned="0|"]');
    await page.locator('#map-canvas').scrollIntoViewIfNeeded();
    const box = await page.locator('#map-canvas').boundingBox();
    const cell = (box.width + 1) / 64 - 1 / 4; // 64 cells and 15 gaps of one pixel
    // Bank 80 is the 129th bank: row 8, column 0; offset 8000 is its third row of cells.
    const at = async (bank, row) => {
        const x = (bank % 16) * (4 * cell + 1) + cell / 2;
        const y = (bank >> 4) * (4 * cell + 1) + row * cell + cell / 2;
        await page.mouse.move(box.x + x, box.y + y);
        return page.textContent('#map-readout');
    };
    assert.doesNotMatch(await at(0x80, 2), /past the image/);
    assert.match(await at(0x88, 2), /past the image/); // 88:8000 is 256 KiB in
    if (screenshotDir) {
        mkdirSync(screenshotDir, { recursive: true });
        await page.screenshot({ path: join(screenshotDir, 'page-rom-loaded.png'), fullPage: true });
    }
    await context.close();
});
