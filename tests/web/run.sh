#!/usr/bin/env bash
# The browser tests: the site of tools/web/build.sh played in Debian's chromium, headless (node's test runner).
# Usage: tests/web/run.sh          (ORBVEIL_WEB_SITE=DIR tests another site; ORBVEIL_CHROMIUM=PATH another chromium)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error
exec node --test --test-concurrency=1 --test-timeout=600000 game.test.js download.test.js level-code.test.js
