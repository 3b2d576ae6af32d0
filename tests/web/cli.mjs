// zorvane-cli as the tests' oracle: one run with its output as JSON records, and the
// command line names of the page's types, in the page's order.
import { execFileSync } from 'node:child_process';
import { cliPath } from './browser.mjs';

export const TypeNames = ['lorom', 'lorom-upper', 'hirom', 'exlorom', 'exhirom', 'zsnes-ram',
    'zsnes-vram', 'sa1', 'superfx', 'norom', 'sdd1', 'spc7110'];

// The records of one run; input lines go to standard input. A failing run (exit 1, as for
// an address that is not one) still gives its records.
export function cliJson(args, input = '') {
    let out;
    try {
        out = execFileSync(cliPath, [...args, '--json'], { input, maxBuffer: 1 << 26 });
    } catch (error) {
        if (error.status !== 1) throw error;
        out = error.stdout;
    }
    return out.toString().split('\n').filter((line) => line !== '').map((line) => JSON.parse(line));
}

export const bankForm = (value) =>
    `$${(value >>> 16).toString(16).toUpperCase().padStart(2, '0')}:` +
    `${(value & 0xFFFF).toString(16).toUpperCase().padStart(4, '0')}`;
