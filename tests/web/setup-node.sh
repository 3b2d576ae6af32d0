#!/bin/bash
# Installs the browser tests' npm packages (playwright-core only: it drives Debian's chromium
# and downloads no browser) into DEST from the committed lock file; again only when the lock
# file changed since the last install.
#   setup-node.sh SOURCE_DIR DEST
set -eu
source_dir=$1 dest=$2
mkdir -p "$dest"
if cmp -s "$source_dir/package-lock.json" "$dest/installed-lock.json" &&
    [ -d "$dest/node_modules/playwright-core" ]; then
    exit 0
fi
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$dest/"
# No browser download, whatever a package's install step would like.
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$dest" --no-audit --no-fund --ignore-scripts
cp "$source_dir/package-lock.json" "$dest/installed-lock.json"
