// The converter in chromium with real key events: typing converts as the window does and as
// zorvane-cli --as-typed does for every type, the keyboard reaches everything, the options
// and the last input survive a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, gotoPage } from './browser.mjs';
import { cliJson, TypeNames, bankForm } from './cli.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A seeded generator, so a failure comes back the same on the next run.
function random(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6D2B79F5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// What people type: mostly 1-6 hex digits in the usual forms, some with junk and some past
// the 18 characters the field reads.
function typedTexts(next, count) {
    const junk = ' $:xg-.,0123456789abcdefABCDEF\u00e9\u20ac'; // and two that take 2 and 3 bytes
    const texts = [];
    for (let i = 0; i < count; i++) {
        const value = Math.floor(next() * 0x1000000);
        const digits = value.toString(16).padStart(6, '0');
        const form = Math.floor(next() * 5);
        if (form === 0) texts.push(digits.slice(Math.floor(next() * 5)));
        else if (form === 1) texts.push(`$${digits.slice(0, 2)}:${digits.slice(2)}`);
        else if (form === 2) texts.push(`0x${digits.toUpperCase()}`);
        else {
            let text = '';
            const length = 1 + Math.floor(next() * 26);
            for (let j = 0; j < length; j++) text += junk[Math.floor(next() * junk.length)];
            texts.push(text);
        }
    }
    return texts;
}

// Sets the options through the page's own controls, as a user's clicks would.
async function chooseOptions(page, { type, header, format, registers }) {
    await page.selectOption('#type', String(type));
    if ((await page.isChecked('#header')) !== header) await page.click('#header');
    if ((await page.isChecked('#format')) !== format) await page.click('#format');
    for (const [id, value] of Object.entries(registers ?? {})) await page.fill(`#${id}`, value);
}

test('typed keys convert live, as the window shows it', async () => {
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    const cases = [
        // side typed, keys, type, other field, SNES label, PC label, arrow
        ['snes', '808000', 0, '$00:0200', 'SNES LoROM\n$80:8000', 'PC File Address\n$00:0200', '\u2192'],
        ['snes', '7e0010', 0, '$00:0C23', 'SNES RAM\n$7E:0010', 'ZSNES ZST\n$00:0C23', '\u2192'],
        ['snes', '$00:2100', 0, '$00:0000', 'SNES INIDISP\n$00:2100', 'PC N/A\n$00:0000', '\u2192'],
        ['pc', '200', 2, '$C0:0000', 'SNES HiROM\n$C0:0000', 'PC File Address\n$00:0200', '\u2190'],
    ];
    for (const [side, keys, type, other, snesLabel, pcLabel, arrow] of cases) {
        await page.selectOption('#type', String(type));
        const input = side === 'snes' ? '#snes-field' : '#pc-field';
        await page.click(input);
        await page.keyboard.press('Escape');
        await page.click(input);
        await page.keyboard.type(keys);
        assert.equal(await page.inputValue(side === 'snes' ? '#pc-field' : '#snes-field'), other, keys);
        assert.equal(await page.textContent('#snes-label'), snesLabel, keys);
        assert.equal(await page.textContent('#pc-label'), pcLabel, keys);
        assert.equal(await page.textContent('#arrow'), arrow, keys);
    }
    // SA-1 registers the engine refuses leave the last ones in force, and say so.
    await page.selectOption('#type', '7');
    await page.fill('#cxb', '04');
    await page.fill('#snes-field', 'C0:0000');
    await page.dispatchEvent('#snes-field', 'input');
    const withBlock4 = await page.inputValue('#pc-field');
    assert.equal(withBlock4, cliJson(['snes2pc', '-t', 'sa1', '--sa1-banks=04,01,02,03', 'C0:0000'])[0].value);
    await page.fill('#cxb', '40');
    assert.match(await page.textContent('#sa1-note'), /Not valid/);
    assert.equal(await page.getAttribute('#cxb', 'aria-invalid'), 'true');
    assert.equal(await page.inputValue('#pc-field'), withBlock4);
    await page.selectOption('#type', '2');
    await page.fill('#pc-field', '200');
    await page.dispatchEvent('#pc-field', 'input');
    // Swapping sides keeps the texts with their sides and turns the arrow.
    await page.click('#swap');
    assert.equal(await page.textContent('#arrow'), '\u2192');
    assert.equal(await page.inputValue('#pc-field'), '200');
    const live = page.locator('#live');
    await live.filter({ hasText: 'SNES HiROM' }).waitFor();
    await context.close();
});

test('thousands of random inputs match zorvane-cli --as-typed over every type', async () => {
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    const next = random(20);
    const settings = TypeNames.map((name, type) => ({
        name, type, header: next() < 0.5, format: next() < 0.5,
    }));
    settings.push({ name: 'sa1', type: 7, header: false, format: true,
        registers: { cxb: '84', dxb: '05', exb: '86', fxb: '07', bmaps: '3' },
        cli: ['--sa1-banks=84,05,86,07', '--bmaps=3'] });
    settings.push({ name: 'sdd1', type: 10, header: true, format: true,
        registers: { 'sdd1-0': '7', 'sdd1-1': '0', 'sdd1-2': '5', 'sdd1-3': '2' }, cli: ['--sdd1-banks=7,0,5,2'] });
    settings.push({ name: 'spc7110', type: 11, header: false, format: false,
        registers: { 'spc7110-0': '3', 'spc7110-1': '6', 'spc7110-2': '0' }, cli: ['--spc7110-banks=3,6,0'] });
    let compared = 0;
    for (const s of settings) {
        await chooseOptions(page, s);
        for (const [side, command] of [['snes', 'snes2pc'], ['pc', 'pc2snes']]) {
            const texts = typedTexts(next, 160);
            const args = [command, '--as-typed', '-t', s.name, s.header ? '--header' : '--no-header',
                ...(s.format ? [] : ['--raw']), ...(s.cli ?? []), '-'];
            const expected = cliJson(args, texts.join('\n') + '\n');
            assert.equal(expected.length, texts.length);
            // The page's own input handler, once per text, as a keystroke runs it.
            const shown = await page.evaluate(([side, texts]) => {
                const field = document.getElementById(`${side}-field`);
                const other = document.getElementById(side === 'snes' ? 'pc-field' : 'snes-field');
                return texts.map((text) => {
                    field.value = text;
                    field.dispatchEvent(new Event('input'));
                    return [other.value, document.getElementById('snes-label').textContent,
                        document.getElementById('pc-label').textContent];
                });
            }, [side, texts]);
            shown.forEach(([value, snesLabel, pcLabel], i) => {
                const e = expected[i];
                const where = `${s.name} ${side} ${JSON.stringify(texts[i])}`;
                assert.equal(value, e.value, where);
                assert.equal(snesLabel.split('\n')[0], e.snesCaption, where);
                assert.equal(pcLabel.split('\n')[0], e.pcCaption, where);
                if (e.snes !== null) assert.equal(snesLabel.split('\n')[1], bankForm(e.snes), where);
                if (e.pc !== null) assert.equal(pcLabel.split('\n')[1], bankForm(e.pc), where);
                compared++;
            });
        }
    }
    assert.ok(compared > 3000);
    await context.close();
});

test('the keyboard reaches every control; Enter opens an image, Escape clears', async () => {
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    // Waiting for the chooser turns its interception on; the focus goes after that.
    const chooser = page.waitForEvent('filechooser');
    await page.focus('#snes-field');
    await page.keyboard.press('Enter');
    assert.equal(await (await chooser).element().getAttribute('id'), 'rom-file');
    await page.keyboard.type('80:8000');
    const order = [];
    for (let i = 0; i < 6; i++) {
        await page.keyboard.press('Tab');
        order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['swap', 'pc-field', 'type', 'header', 'format', 'pc-left']);
    // Space on a focused box toggles it and converts again.
    await page.focus('#header');
    await page.keyboard.press('Space');
    assert.equal(await page.inputValue('#pc-field'), '$00:0000');
    // Keys on the type list change the mapping.
    await page.focus('#type');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.inputValue('#type'), '2');
    assert.equal(await page.textContent('#snes-label'), 'SNES HiROM\n$80:8000');

    await page.focus('#snes-field');
    await page.keyboard.press('Escape');
    assert.equal(await page.inputValue('#snes-field'), '');
    assert.equal(await page.inputValue('#pc-field'), '');
    assert.equal(await page.textContent('#pc-label'), '');
    await context.close();
});

test('options, view and the last input survive a reload', async () => {
    const { page, context } = await openPage(browser);
    await gotoPage(page);
    await page.selectOption('#type', '7');
    await page.click('#header');
    await page.click('#format');
    await page.fill('#cxb', '84');
    await page.click('#pc-left');
    await page.click('#pc-field');
    await page.keyboard.type('100000');
    const before = await page.inputValue('#snes-field');
    await page.click('#view-toggle');
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.inputValue('#type'), '7');
    assert.equal(await page.isChecked('#header'), false);
    assert.equal(await page.isChecked('#format'), false);
    assert.equal(await page.isChecked('#pc-left'), true);
    assert.equal(await page.inputValue('#cxb'), '84');
    assert.equal(await page.inputValue('#pc-field'), '100000');
    assert.equal(await page.inputValue('#snes-field'), before);
    assert.equal(await page.textContent('#arrow'), '\u2192'); // PC on the left, typed there
    assert.equal(await page.isVisible('#map'), false); // the compact view
    // Storage the page did not write is ignored, not trusted.
    await page.evaluate(() => localStorage.setItem('zorvane.options', '{"type":2.5,"header":"no"}'));
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.inputValue('#type'), '0');
    assert.equal(await page.isChecked('#header'), true);
    await context.close();
});
