#!/usr/bin/env bash
# The Help menu of the started program, driven through the menus' keyboard access and judged by
# the message log, the dialog probe and what a recording opener received:
#   HelpProgramTest.sh CASE PROGRAM PYTHON HTTPS_SERVER
# Cases:
#   manual         User Manual without the file: message 452; with it: the opener gets its path
#   manual_no_opener  both manuals present and no opener (xdg-open) on the program's PATH: each
#                  Help item says so in one message, naming the file's path and its folder
#   manual_opener_fails  both manuals present and an opener that starts and ends with status 3
#                  (no program for PDF files), in English and in German: each Help item names the
#                  file once the opener has ended; the folder asked for is not shown either, which
#                  is said too
#   manuals_built  the program in the build tree's bin/, with no install folder named, opens the
#                  typeset Quick Start and User Manual in English and in German from share/quillmar
#   update_newer   the start-up check against a loopback server naming 2.14.2 shows "Update Check"
#   update_silent  a server that never answers: the menu's check returns at once, the keyboard
#                  overview opens meanwhile, and the failure is reported within 20 seconds
#   colours_black  Options > Colours: the background made black (Enter leaves the dialog open),
#                  OK, and the drawing area shows black
source "$(dirname "$0")/../ProgramSession.sh" "$1"
source "$(dirname "$0")/../DialogProbe.sh"
program=$2
python=$3
server_script=$4

use_install_folder_in_english

# The Help menu's items by their place (alt+h opens it with the first item active).
help_item() {
  focus_window "$main_window"
  local downs=""
  for ((i = 1; i < $1; i++)); do downs+=" Down"; done
  # shellcheck disable=SC2086
  xdotool key --delay 300 alt+h $downs Return
}

# A recording opener in place of the desktop's: each path it is given becomes a line of
# $work/opened.
use_recording_opener() {
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  export PATH=$work/bin:$PATH
}

# A message box is titled "Quillmar" as the main window is while no drawing is open.
message_box_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Quillmar$' 2>/dev/null || true); do
    [ "$id" = "$main_window" ] || { message_box=$id && return 0; }
  done
  return 1
}
box_gone() { ! xdotool search --onlyvisible --name '^Quillmar$' 2>/dev/null | grep -qx "$1"; }
# Whether the log holds exactly $2 messages with the id $1.
messages_counted() { [ "$(grep -c "^$1	" "$QUILLMAR_MESSAGE_LOG" 2>/dev/null)" = "$2" ]; }
# answer_message ID COUNT KEY: waits for the COUNTth message ID in the log (written before its
# box shows, after the menu has closed) and for its box, gives the box KEY and waits until that
# box has gone (the next message may already stand in its place).
answer_message() {
  wait_until 30 "message $1 number $2" messages_counted "$1" "$2"
  shift 2
  wait_until 30 "a message box" message_box_shown
  local box=$message_box
  focus_window "$box"
  xdotool key "$1"
  wait_until 30 "the message box to close" box_gone "$box"
}
# Both manuals in the language ("en" or "de") put into the install folder.
put_manuals() {
  if [ "$1" = de ]; then
    printf '%%PDF-1.4\n' >"$QUILLMAR_INSTALL_DIR/Schnelleinstieg.pdf"
    printf '%%PDF-1.4\n' >"$QUILLMAR_INSTALL_DIR/Bedienungsanleitung.pdf"
  else
    printf '%%PDF-1.4\n' >"$QUILLMAR_INSTALL_DIR/Quick_Start.pdf"
    printf '%%PDF-1.4\n' >"$QUILLMAR_INSTALL_DIR/User_Manual.pdf"
  fi
}

# A loopback HTTPS server with a certificate of its own; sets the update address for the program.
serve_update() {
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || fail "no certificate"
  start_program "$python" "$server_script" "$work/cert.pem" "$work/key.pem" "$@" >"$work/port"
  wait_until 30 "the server's port" test -s "$work/port"
  export QUILLMAR_UPDATE_URL="https://127.0.0.1:$(head -n 1 "$work/port")/api/currentVersion/"
  export QUILLMAR_UPDATE_CAINFO=$work/cert.pem
}

case $case_name in
manual)
  use_recording_opener
  start_program "$program"
  pid=$!
  wait_for_window Quillmar
  main_window=$window
  help_item 2
  wait_until 30 "message 452" log_holds 452
  log_is $'452\tThe file:\n\nUser_Manual.pdf\n\ncould not be found!\n' || fail "message log: $(cat "$QUILLMAR_MESSAGE_LOG")"
  xdotool key Return
  printf '%%PDF-1.4\n' >"$QUILLMAR_INSTALL_DIR/User_Manual.pdf"
  help_item 2
  wait_until 30 "the opener to receive the manual" test -s "$work/opened"
  [ "$(cat "$work/opened")" = "$QUILLMAR_INSTALL_DIR/User_Manual.pdf" ] || fail "opened: $(cat "$work/opened")"
  stop_program "$pid" TERM
  ;;
manual_no_opener)
  install=$QUILLMAR_INSTALL_DIR
  put_manuals en
  # The program's PATH holds no program at all, so no opener either, whatever this machine has.
  mkdir -p "$work/no-programs"
  start_program env PATH="$work/no-programs" "$program"
  pid=$!
  wait_for_window Quillmar
  main_window=$window
  # The log's line of the message (without the last line end, as a command substitution gives).
  not_started() {
    printf '8943\tThe file:\n\n%s\n\ncould not be opened: the desktop'"'"'s program that opens files (xdg-open from the package xdg-utils) could not be started.\n\nThe file lies in the folder:\n\n%s' "$1" "$install"
  }
  # Each Help item names its file and the folder at once, and asks nothing.
  help_item 1
  answer_message 8943 1 Return
  help_item 2
  answer_message 8943 2 Return
  log_is "$(not_started "$install/Quick_Start.pdf")"$'\n'"$(not_started "$install/User_Manual.pdf")"$'\n' ||
    fail "message log: $(cat "$QUILLMAR_MESSAGE_LOG")"
  stop_program "$pid" TERM
  ;;
manual_opener_fails)
  install=$QUILLMAR_INSTALL_DIR
  # The opener of a desktop without a PDF viewer: it starts, finds no program and ends with
  # status 3 a while later.
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\nsleep 1\nexit 3\n' "$work/opened" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  export PATH=$work/bin:$PATH
  # The log's lines of the messages (without the last line end, as a command substitution gives).
  not_opened() {
    if [ "$1" = de ]; then
      printf '8940\tDie Datei:\n\n%s\n\nkonnte nicht geöffnet werden: Das Programm des Desktops, das Dateien öffnet (xdg-open), fand kein Programm, das sie anzeigt, oder dieses schlug fehl.\n\nDen Ordner der Datei anzeigen?' "$2"
    else
      printf '8940\tThe file:\n\n%s\n\ncould not be opened: the desktop'"'"'s program that opens files (xdg-open) found no program that shows it, or that program failed.\n\nShow the file'"'"'s folder?' "$2"
    fi
  }
  not_shown() { printf '8941\tThe folder:\n\n%s\n\ncould not be shown either.' "$1"; }
  for run in "en 1033 Quick_Start.pdf User_Manual.pdf" "de 1031 Schnelleinstieg.pdf Bedienungsanleitung.pdf"; do
    read -r language stored quick manual <<<"$run"
    printf '[General]\nLanguage=%s\n' "$stored" >"$HOME/.config/Quillmar/Quillmar.conf"
    put_manuals "$language"
    rm -f "$QUILLMAR_MESSAGE_LOG" "$work/opened"
    start_program "$program"
    pid=$!
    wait_for_window Quillmar
    main_window=$window
    help_item 1
    if [ "$language" = en ]; then
      # Yes asks the opener for the folder, which it cannot show either.
      answer_message 8940 1 y
      answer_message 8941 1 Return
      expected="$(not_opened en "$install/$quick")"$'\n'"$(not_shown "$install")"$'\n'
    else
      answer_message 8940 1 Escape
      expected="$(not_opened de "$install/$quick")"$'\n'
    fi
    help_item 2
    answer_message 8940 2 Escape
    log_is "$expected$(not_opened "$language" "$install/$manual")"$'\n' ||
      fail "message log ($language): $(cat "$QUILLMAR_MESSAGE_LOG")"
    stop_program "$pid" TERM
  done
  ;;
manuals_built)
  use_recording_opener
  # The program finds its data beside its own folder, as an installed program does.
  unset QUILLMAR_INSTALL_DIR
  share=$(cd "$(dirname "$program")/../share/quillmar" && pwd)
  for run in "1033 1 Quick_Start.pdf" "1033 2 User_Manual.pdf" "1031 1 Schnelleinstieg.pdf" \
    "1031 2 Bedienungsanleitung.pdf"; do
    read -r language item file <<<"$run"
    printf '[General]\nLanguage=%s\n' "$language" >"$HOME/.config/Quillmar/Quillmar.conf"
    rm -f "$work/opened"
    start_program "$program"
    pid=$!
    wait_for_window Quillmar
    main_window=$window
    help_item "$item"
    wait_until 30 "the opener to receive $file" test -s "$work/opened"
    [ "$(cat "$work/opened")" = "$share/$file" ] || fail "opened: $(cat "$work/opened")"
    pdfinfo "$share/$file" | grep -Eq '^Pages: +[1-9]' || fail "$file has no pages"
    stop_program "$pid" TERM
  done
  ;;
update_newer)
  serve_update answer 2.14.2
  start_program "$program"
  pid=$!
  wait_for_probed_dialog "Update Check"
  probed_control 2338
  [ "$control_value" = "2.14.2" ] || fail "the dialog shows version '$control_value'"
  click_control 2
  wait_for_probed_close "Update Check"
  stop_program "$pid" TERM
  ;;
update_silent)
  serve_update silent
  start_program "$program"
  pid=$!
  wait_for_window Quillmar
  main_window=$window
  help_item 4
  # The window answers the keyboard while the request waits.
  help_item 3
  wait_until 10 "the keyboard overview" window_shown "Overview of Keyboard Commands"
  log_holds 10081 && fail "the failure came before the overview opened"
  wait_until 20 "the failure of the update check" log_holds 10081
  xdotool key Return
  stop_program "$pid" TERM
  ;;
colours_black)
  use_screenshots
  start_program "$program"
  pid=$!
  wait_for_window Quillmar
  main_window=$window
  focus_window "$main_window"
  xdotool key ctrl+n
  wait_until 30 "a drawing" window_shown " - Quillmar$"
  focus_window "$main_window"
  xdotool key --delay 300 alt+o Return
  wait_for_probed_dialog "Color Presets"
  click_control 1900
  wait_for_popup shown
  # The first swatch of the popup below the button is black.
  xdotool mousemove $((control_x + 12)) $((control_y + control_h + 12)) click 1
  wait_for_popup hidden
  xdotool key Return
  # Enter must leave the dialog open: nothing shows that it was handled, so the dialog is given
  # a second in which it would have closed.
  sleep 1
  window_shown "^Color Presets\$" || fail "Enter closed the dialog"
  click_control 1586
  wait_for_probed_close "Color Presets"
  geometry "$main_window"
  at_x=$((X + 600))
  at_y=$((Y + HEIGHT - 150))
  drawing_is_black() {
    screenshot
    seen="pixel ($at_x, $at_y): $("$python" "$(dirname "$0")/../view/ScreenPixels.py" "$shot" "$screen_width" pixel "$at_x" "$at_y")"
    [ "$seen" = "pixel ($at_x, $at_y): 0 0 0" ]
  }
  wait_until 20 "a black drawing area" drawing_is_black
  stop_program "$pid" TERM
  ;;
*)
  fail "unknown case"
  ;;
esac
