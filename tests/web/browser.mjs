// What the browser tests and the page benchmark share: Debian's chromium, headless, through
// playwright-core (from ZORVANE_NODE_MODULES), a page opened on the built index.html with
// every request it makes recorded, and the paths the run was given.
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(`${process.env.ZORVANE_NODE_MODULES}/`);
const { chromium } = require('playwright-core');

export const pagePath = process.env.ZORVANE_PAGE;
export const pageUrl = pathToFileURL(pagePath).href;
export const cliPath = process.env.ZORVANE_CLI;
export const screenshotDir = process.env.ZORVANE_SCREENSHOTS;

// The system browser; the sandbox needs a user namespace that root does not get here.
export async function launch() {
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    return chromium.launch({
        executablePath: process.env.ZORVANE_CHROMIUM || '/usr/bin/chromium',
        args,
    });
}

// A fresh context (its own local storage), a page and the list of URLs it requested.
export async function openPage(browser, options = {}) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 900 }, ...options });
    const page = await context.newPage();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    return { context, page, requests, errors };
}

export async function gotoPage(page, url = pageUrl) {
    await page.goto(url);
    await page.waitForSelector('html[data-ready="true"]');
}
