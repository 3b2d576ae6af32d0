// The page as a user opens it: from the file system and from a static server on loopback,
// converting without a single request beyond the page itself, at 360 px and in both colour
// schemes; the main states are saved as screenshots.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openPage, gotoPage, pageUrl, pagePath, screenshotDir } from './browser.mjs';

let browser;
let server;
let serverUrl;
before(async () => {
    browser = await launch();
    const page = readFileSync(pagePath);
    server = createServer((request, response) => {
        if (request.url === '/' || request.url === '/index.html') {
            response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
            response.end(page);
        } else {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    serverUrl = `http://127.0.0.1:${server.address().port}/index.html`;
});
after(async () => {
    await browser?.close();
    await new Promise((resolve) => server?.close(resolve));
});

async function shot(page, name) {
    if (!screenshotDir) return;
    mkdirSync(screenshotDir, { recursive: true });
    await page.screenshot({ path: join(screenshotDir, `${name}.png`), fullPage: true });
}

// Only the page itself, and the map worker's script, which the page makes from its own text.
function outsideRequests(requests, url) {
    return requests.filter((r) => r !== url && !r.startsWith('blob:'));
}

test('opened from file:// and from a static server, it converts and requests nothing else', async () => {
    for (const url of [pageUrl, serverUrl]) {
        const { page, context, requests, errors } = await openPage(browser);
        await gotoPage(page, url);
        await page.click('#snes-field');
        await page.keyboard.type('C0:8000');
        assert.equal(await page.inputValue('#pc-field'), '$20:0200', url);
        await page.waitForSelector('#map[data-scanned]');
        await page.selectOption('#type', '7');
        await page.waitForSelector('#map[data-scanned^="7|"]');
        await page.fill('#cheat-input', 'DDF7-8FDD');
        await page.dispatchEvent('#cheat-input', 'input');
        assert.deepEqual(outsideRequests(requests, url), [], url);
        assert.deepEqual(errors, [], url);
        await context.close();
    }
});

test('screenshots of the main states, light and dark, wide and 360 px', async () => {
    const states = [
        ['page-full-light', { colorScheme: 'light' }],
        ['page-full-dark', { colorScheme: 'dark' }],
        ['page-narrow-360', { colorScheme: 'light', viewport: { width: 360, height: 740 } }],
    ];
    for (const [name, settings] of states) {
        const { page, context } = await openPage(browser, settings);
        await gotoPage(page);
        await page.click('#snes-field');
        await page.keyboard.type('80:8000');
        await page.waitForSelector('#map[data-scanned]');
        await page.fill('#list-input', '80:8000\n$C0FFEE\n7E0010\n2100');
        await page.dispatchEvent('#list-input', 'input');
        // Nothing sticks out sideways at any width.
        const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
        assert.ok(overflow <= 0, `${name}: ${overflow} px wider than the window`);
        await shot(page, name);
        await context.close();
    }
    const { page, context } = await openPage(browser, { viewport: { width: 720, height: 300 } });
    await gotoPage(page);
    await page.click('#view-toggle');
    await page.click('#pc-field');
    await page.keyboard.type('8000');
    await shot(page, 'page-compact');
    await context.close();
});
