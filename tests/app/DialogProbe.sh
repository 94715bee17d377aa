# Working a dialog by its control ids in a whole-program test, sourced after ProgramSession.sh:
#   source "$(dirname "$0")/../ProgramSession.sh" CASE
#   source "$(dirname "$0")/../DialogProbe.sh"
# xdotool sees windows, not Qt's controls; the program's dialog probe (platform/DialogProbe.h)
# tells where they are: with QUILLMAR_DIALOG_PROBE set, every dialog appends its title, frame
# rectangle and each control's id, screen rectangle, visibility, enabled state and value to the
# file when it shows and again when it closes. These helpers read that file:
#   wait_for_probed_dialog TITLE     waits until the dialog has shown; sets dialog_x, dialog_y,
#                                    dialog_w, dialog_h (its frame on the screen)
#   probed_control ID [shown|closed] the control in the dialog's last record of that event
#                                    (shown by default); sets control_x, control_y, control_w,
#                                    control_h, control_visible, control_enabled, control_value
#   click_control ID                 clicks the middle of the control
#   type_into_control ID TEXT        clicks the control, selects its text and types TEXT
#   wait_for_probed_close TITLE      waits until the dialog has closed (its values then are the
#                                    ones it closed with: probed_control ID closed)
# The probe follows menus and tab pages too (see platform/DialogProbe.h):
#   open_menu KEY TITLE              presses KEY (an access key such as alt+o, or Right in an open
#                                    menu) and waits until the menu TITLE is open
#   show_page X Y NAME               clicks the tab at X Y (a palette page's tab) and waits until
#                                    its page NAME is the one shown
#   wait_for_popup shown|hidden      waits until the last popup other than a menu (a colour
#                                    picker) has shown, or has gone
# shellcheck shell=bash
export QUILLMAR_DIALOG_PROBE=$work/dialogs.probe
probed_title=

# The last record "dialog EVENT TITLE" of the probe file and its controls, one line each.
probe_record() {
  [ -f "$QUILLMAR_DIALOG_PROBE" ] || return 0
  awk -F'\t' -v event="$1" -v title="$2" '
    $1 == "dialog" { inside = ($2 == event && $3 == title); if (inside) { record = $0 "\n" } next }
    inside && $1 == "end" { inside = 0; last = record; next }
    inside { record = record $0 "\n" }
    END { printf "%s", last }' "$QUILLMAR_DIALOG_PROBE"
}

probed_dialog_is() {
  local record
  record=$(probe_record "$1" "$2")
  seen="probe: $(tail -n 1 "$QUILLMAR_DIALOG_PROBE" 2>/dev/null || echo nothing)"
  [ -n "$record" ] || return 1
  read -r dialog_x dialog_y dialog_w dialog_h <<<"$(head -n 1 <<<"$record" | cut -f 4)"
}

wait_for_probed_dialog() {
  probed_title=$1
  wait_until 60 "the dialog '$1' in the probe" probed_dialog_is shown "$1"
}

wait_for_probed_close() {
  wait_until 60 "the dialog '$1' to close" probed_dialog_is closed "$1"
}

probed_control() {
  local line
  line=$(probe_record "${2:-shown}" "$probed_title" | awk -F'\t' -v id="$1" '$1 == "control" && $2 == id')
  [ -n "$line" ] || fail "no control $1 in the ${2:-shown} dialog '$probed_title'"
  read -r control_x control_y control_w control_h <<<"$(cut -f 3 <<<"$line")"
  control_visible=$(cut -f 4 <<<"$line")
  control_enabled=$(cut -f 5 <<<"$line")
  control_value=$(cut -f 6- <<<"$line")
}

click_control() {
  probed_control "$1"
  [ "$control_visible" = 1 ] && [ "$control_enabled" = 1 ] || fail "control $1 cannot be clicked (visible $control_visible, enabled $control_enabled)"
  xdotool mousemove $((control_x + control_w / 2)) $((control_y + control_h / 2)) click 1
}

type_into_control() {
  click_control "$1"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
}

# The second field of the probe's last line of kind $1 (menu, popup, page) whose third field is $2,
# or of its last line of that kind when $2 is not given; empty when there is none.
last_probed() {
  awk -F'\t' -v kind="$1" -v third="${2-}" -v any="${2+no}" \
    '$1 == kind && (any != "no" || $3 == third) { last = $2 } END { print last }' \
    "$QUILLMAR_DIALOG_PROBE" 2>/dev/null || true
}

# Whether the menu $1 is open, the page $1 shown, the last popup $1 ("shown" or "hidden").
probed_menu_open() {
  seen="menu '$1': $(last_probed menu "$1")"
  [ "$(last_probed menu "$1")" = shown ]
}

probed_page_is() {
  seen="page: $(last_probed page)"
  [ "$(last_probed page)" = "$1" ]
}

probed_popup_is() {
  seen="popup: $(last_probed popup)"
  [ "$(last_probed popup)" = "$1" ]
}

open_menu() {
  xdotool key "$1"
  wait_until 30 "the menu '$2'" probed_menu_open "$2"
}

show_page() {
  xdotool mousemove "$1" "$2" click 1
  wait_until 30 "the page '$3'" probed_page_is "$3"
}

wait_for_popup() { wait_until 30 "a popup $1" probed_popup_is "$1"; }
