// The page's WebAssembly module in Node, without a browser: the header report's JSON
// survives titles with quotes and backslashes and matches zorvane-cli info, an image past
// the size limit is refused, and a mapping number past the last is refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { pagePath } from './browser.mjs';
import { cliJson } from './cli.mjs';
import { makeImage } from './images.mjs';

const stub = () => 8;
const { instance } = await WebAssembly.instantiate(readFileSync(join(dirname(pagePath), 'zorvane.wasm')),
    { wasi_snapshot_preview1: { fd_close: stub, fd_seek: stub, fd_write: stub } });
const e = instance.exports;

function cString(pointer) {
    const memory = new Uint8Array(e.memory.buffer);
    let end = pointer;
    while (memory[end] !== 0) end++;
    return new TextDecoder().decode(memory.subarray(pointer, end));
}

function report(bytes) {
    const buffer = e.imageBuffer(bytes.length);
    new Uint8Array(e.memory.buffer, buffer, bytes.length).set(bytes);
    return JSON.parse(cString(e.reportImage(bytes.length)));
}

test('the report reads as JSON for any title and agrees with zorvane-cli info', () => {
    const scratch = mkdtempSync(join(tmpdir(), 'zorvane-module-'));
    try {
        for (const title of ['PLAIN', 'QUOTE " BACK \\ END', '\x01\x1f CONTROL \x7f', '\xa1\xdf KANA']) {
            const bytes = makeImage({ title: '' });
            bytes.set(Array.from(title, (c) => c.charCodeAt(0)), 0x7FC0);
            const path = join(scratch, 'image.sfc');
            writeFileSync(path, bytes);
            const [info] = cliJson(['info', path]);
            const r = report(bytes);
            assert.equal(r.chosen, info.title !== null, title);
            assert.equal(r.title ?? null, info.title, title);
            assert.equal(r.computedChecksum, info.computedChecksum, title);
        }
    } finally {
        rmSync(scratch, { recursive: true, force: true });
    }
});

test('limits: an image past 128 MiB and a type past the last are refused', () => {
    assert.equal(e.imageBuffer(128 * 1024 * 1024 + 1), 0);
    assert.notEqual(e.imageBuffer(16), 0);
    assert.equal(e.setMapping(12, 1, 1), 0);
    assert.equal(e.setMapping(11, 1, 1), 1);
    assert.equal(e.setSdd1Registers(0, 1, 2, 8), 0);
    assert.equal(e.setSdd1Registers(7, 6, 5, 4), 1);
    assert.equal(e.setSpc7110Registers(8, 0, 0), 0);
    assert.equal(e.setSa1Registers(0x40, 1, 2, 3, 0), 0);
    assert.equal(e.setSa1Registers(0x87, 1, 2, 3, 31), 1);
    assert.equal(e.setSa1Registers(0, 1, 2, 3, 32), 0);
});
