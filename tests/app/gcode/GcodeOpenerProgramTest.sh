#!/usr/bin/env bash
# The desktop's opener failing for the G-code column's hand-over and for Help's web site, in the
# whole program under an X server of its own:
#   GcodeOpenerProgramTest.sh CASE PROGRAM FIXTURE TOOLS
# FIXTURE is the milling drawing (mill.riro), TOOLS the technology file. No control program is set
# up, so the hand-over writes the program into the AutoSave folder and hands that file to the
# opener; then Help's web item hands the opener the site's address. Each failure is said in a
# message naming the file or the address.
# Cases:
#   opener_fails_en  English, an opener that starts and ends with status 3 a while later (a
#                    desktop with no program for the kind)
#   no_opener_de     German, no opener (xdg-open) on the program's PATH at all
source "$(dirname "$0")/../ProgramSession.sh" "gcode_$1"
source "$(dirname "$0")/../DialogProbe.sh"
source "$(dirname "$0")/../../dialogs/cnc/MillDrawingSession.sh"
program=$2
fixture=$3
tools=$4

case $case_name in
gcode_opener_fails_en)
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\nsleep 1\nexit 3\n' "$work/opened" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  export PATH=$work/bin:$PATH
  handed_over_id=8793
  handed_over() {
    printf '8793\tThe CNC software can not be opened! The program was written to the file:\n\n%s\n\nbut the desktop'"'"'s program that opens files (xdg-open) found no program for files of this kind, or that program failed.' "$1"
  }
  address=https://www.quillmar.org/
  web_site_id=8956
  web_site() {
    printf '8956\tThe address:\n\n%s\n\ncould not be opened: the desktop'"'"'s program that opens files and addresses (xdg-open) found no web browser, or the browser failed.' "$1"
  }
  ;;
gcode_no_opener_de)
  drawing_language=1031
  # The German tabs are wider: "CAM" stands further right.
  cam_page=(773 37)
  # The program's PATH holds no program at all, so no opener either, whatever this machine has.
  mkdir -p "$work/no-programs"
  printf '#!/bin/sh\nexec env PATH="%s" "%s" "$@"\n' "$work/no-programs" "$program" >"$work/without-opener"
  chmod +x "$work/without-opener"
  program=$work/without-opener
  handed_over_id=9633
  handed_over() {
    printf '9633\tDie CNC-Software kann nicht geöffnet werden! Das Programm wurde in die Datei:\n\n%s\n\ngeschrieben, aber das Programm des Desktops, das Dateien öffnet (xdg-open aus dem Paket xdg-utils), ließ sich nicht starten.' "$1"
  }
  address=https://www.quillmar.org/de/
  web_site_id=8957
  web_site() {
    printf '8957\tDie Adresse:\n\n%s\n\nkonnte nicht geöffnet werden: Das Programm des Desktops, das Dateien und Adressen öffnet (xdg-open aus dem Paket xdg-utils), ließ sich nicht starten.' "$1"
  }
  ;;
*)
  fail "unknown case"
  ;;
esac

# A message box is titled "Quillmar" as the main window is not while a drawing is open.
message_box_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Quillmar$' 2>/dev/null || true); do
    message_box=$id && return 0
  done
  return 1
}
box_gone() { ! xdotool search --onlyvisible --name '^Quillmar$' 2>/dev/null | grep -qx "$1"; }
messages_counted() { [ "$(grep -c "^$1	" "$QUILLMAR_MESSAGE_LOG" 2>/dev/null)" = "$2" ]; }
# answer_message ID: waits for message ID in the log and for its box, and closes the box with Return.
answer_message() {
  wait_until 30 "message $1" messages_counted "$1" 1
  wait_until 30 "a message box" message_box_shown
  local box=$message_box
  focus_window "$box"
  xdotool key Return
  wait_until 30 "the message box to close" box_gone "$box"
}

open_drawing_as mill "$program" "$fixture" "$tools"
generate_program
written=$HOME/Documents/Quillmar/AutoSave/tmp.nc
click "${handover_button[@]}"
answer_message "$handed_over_id"
grep -q '^G' "$written" || fail "the hand-over wrote no program: $(head -c 300 "$written" 2>/dev/null)"

focus_window "$main"
xdotool key --delay 300 alt+h Down Down Down Down Return
answer_message "$web_site_id"
log_is "$(handed_over "$written")"$'\n'"$(web_site "$address")"$'\n' ||
  fail "message log: $(cat "$QUILLMAR_MESSAGE_LOG")"
if [ "$handed_over_id" = 8793 ]; then
  [ "$(cat "$work/opened")" = "$written"$'\n'"$address" ] || fail "opened: $(cat "$work/opened")"
fi
stop_program "$pid" TERM
echo "PASS ($case_name)"
