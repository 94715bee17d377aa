#!/usr/bin/env bash
# Installs the Debian packages Quillmar needs to build, test and benchmark; with "program", only
# those that building and running the program needs (scripts/run.sh).
# Usage: scripts/setup.sh [program]
# Safe to run again: it installs only what is missing.
set -euo pipefail

# The program: compiler and build tools, Qt 6 Widgets, FreeType and fontconfig, the fonts.
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev      # the application: Qt 6 Widgets
  qt6-svg-dev       # the palette's button pictures (SVG files of the program's data)
  qt6-translations-l10n  # Qt's own texts (message-box buttons, file dialogs, field menus) in German
  fonts-dejavu-core fonts-liberation2   # the user interface's and the drawings' fonts (TrueType texts)
  libfreetype-dev libfontconfig-dev     # TrueType outlines, metrics and kerning; faces found by name
  libcurl4-openssl-dev  # the update check's https request
  groff             # the manuals behind Help: groff -ms typesets them as PDF files (doc/manual)
  xdg-utils         # xdg-open: Help's manuals and the hand-over open with the desktop's programs
)
program_only=false
case "${1:-}" in
  "") ;;
  program) program_only=true ;;
  *) echo "usage: scripts/setup.sh [program]" >&2; exit 2 ;;
esac

# The tests, the benchmarks and the second compiler.
$program_only || packages+=(
  ccache            # one compile cache for every clone of the project on this machine (scripts/test.sh)
  clang libclang-rt-14-dev   # the second compiler; its sanitizer and libFuzzer runtimes (scripts/fuzz.sh)
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libpolyclipping-dev
  locales
  linuxcnc-uspace   # its standalone interpreter rs274 checks generated G-code programs
  xvfb xauth xdotool imagemagick xclip  # whole-program tests: an X server of their own, input, screenshots, clipboard
  python3-ezdxf     # writes the DXF fixtures of another program (tests/fixtures/exchange/make_ezdxf_fixtures.py)
  libdxflib-dev     # the bare DXF parse the import benchmark compares with (bench/exchange_dxf.cpp only)
  libxml2-utils     # xmllint checks that the SVG export is well-formed (tests/exchange/SvgWriterTest.cpp)
  librsvg2-bin      # rsvg-convert renders the SVG export to check its size and strokes (same tests)
  poppler-utils openssl  # the printing tests read the PDF's page size and pixels; the update tests' certificate
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Numbers in files must keep their '.' under a German locale; the tests check it with this one.
if ! $program_only && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
