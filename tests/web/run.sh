#!/usr/bin/env bash
# run.sh SITE OGIVE OGIVE_SCRIPT SOURCE_DIR [--measure]
#
# The web page (SITE, the web build's site/ folder) in Debian's chromium,
# headless, against the native programs (web_test.js). puppeteer-core comes
# from npm as package-lock.json fixes it (npm ci, once); it never downloads
# a browser: the one on PATH is used.
set -euo pipefail

[ $# -ge 4 ] || { echo "usage: run.sh SITE OGIVE OGIVE_SCRIPT SOURCE_DIR [--measure]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$1/index.html" ] || { echo "run.sh: no page in $1 (emcmake cmake -S . -B build-web && cmake --build build-web)" >&2; exit 2; }
command -v chromium >/dev/null || { echo "run.sh: no chromium on PATH (Debian's package chromium)" >&2; exit 2; }

# npm ci once for the lock file as it stands; ctest may run this test in
# parallel with nothing else of npm's.
if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
exec node "$here/web_test.js" "$@"
