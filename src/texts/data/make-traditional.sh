#!/usr/bin/env bash
# Writes the Traditional Chinese table from the Simplified one by character
# conversion (Taiwan standard forms). Run by hand after editing
# simplified.txt, and commit both; the build only reads the result.
# 臺 is turned back into 台, the form the device's own texts use ("機台").
set -euo pipefail
cd "$(dirname "$0")"
opencc -c s2tw -i simplified.txt | sed 's/臺/台/g' > traditional.txt
