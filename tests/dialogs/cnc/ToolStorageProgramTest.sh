#!/usr/bin/env bash
# The tool storage in the whole program, under an X server of its own (tests/app/OwnXServer.sh),
# worked through the dialog probe (tests/app/DialogProbe.sh):
#   ToolStorageProgramTest.sh PROGRAM TOOLS
# TOOLS is a technology file with tool 1, the end mill "Mill6" of diameter 6. The Technology
# menu opens the tool storage; the tool is renamed "Mill8" and given the diameter 8 and taken with
# OK; when the program ends, the technology file it writes holds the changed tool.
source "$(dirname "$0")/../../app/ProgramSession.sh" tool_storage
source "$(dirname "$0")/../../app/DialogProbe.sh"
program=$1
tools=$2

use_install_folder_in_english
technology=$HOME/Documents/Quillmar/Quillmar.ctcl
mkdir -p "$(dirname "$technology")"
cp "$tools" "$technology"

start_program "$program"
pid=$!
wait_for_window 'Quillmar'
main=$window
focus_window "$main"

# Without a drawing the menus are File, View, Options, CNC Configuration and Technology: the
# fifth, its second item.
xdotool key --delay 100 alt+f Right Right Right Right Down Return
wait_for_probed_dialog 'Tool Storage'
probed_control 1510
[ "$control_value" = T01 ] || fail "the first row shows the number '$control_value'"
probed_control 1210
[ "$control_value" = Mill6 ] || fail "the first row shows the name '$control_value'"

type_into_control 1210 Mill8
type_into_control 1561 8
click_control 1
wait_for_probed_close 'Tool Storage'

stop_program "$pid"
holds_tool() {
  seen="technology file: $(tr '\n' ' ' <"$technology" | head -c 400)"
  grep -q '^[[:space:]]*name[[:space:]]*"Mill8"' "$technology" &&
    grep -Eq '^[[:space:]]*D[[:space:]]+8\.000' "$technology" &&
    ! grep -q 'Mill6' "$technology"
}
holds_tool || fail "the changed tool is not in the saved technology file"
echo "the tool storage's change reached the technology file"
