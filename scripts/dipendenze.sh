#!/usr/bin/env bash
# Installs the Debian packages the client and its demo need (./run), and with --prove those the
# tests need too (./test), only when missing.
#   dipendenze.sh [--prove]
set -euo pipefail
# The build (its configuration reads the tests' folder too: python3, Qt's private headers), the
# client's drivers and texts, and the demo's history database.
pacchetti=(cmake g++ make qt6-base-dev qt6-base-private-dev libqt6sql6-sqlite libqt6sql6-odbc tdsodbc libsqliteodbc
           unixodbc unixodbc-dev python3 qt6-translations-l10n
           fonts-liberation2)  # Arial metrics: the forms' widths were laid out for them
if [ "${1:-}" = --prove ]; then
  pacchetti+=(python3-pandas  # the indicators checked against an independent computation
              fonts-dejavu-core  # the text test's run on a machine without the program's fonts
              clang libclang-rt-dev  # clang, libFuzzer and the sanitizers' runtime (scripts/fuzz.sh)
              faketime  # the tests run again on a faked clock
              locales)  # and under Italian regional settings, the C library's among them (localedef)
fi
mancanti=()
for p in "${pacchetti[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
if [ ${#mancanti[@]} -gt 0 ]; then
  echo "Installing: ${mancanti[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${mancanti[@]}"
fi
