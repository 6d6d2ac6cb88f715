# Shared by the checks and benchmarks that run the shell on Wayland
# (sourced, not run): a headless sway drawing in software, and the virtual
# mouse and keyboard that drive what runs on it. wlroots compositors refuse
# to run as root: as root, sway runs as nobody. Callers define fail().

# sway on an output of the given size, its socket and configuration in
# FOLDER/runtime (made here, owned by the compositor's user). Sets
# WAYLAND_RUNTIME, WAYLAND_AS_USER (the command prefix that runs a program
# as the compositor's user) and exports WAYLAND_DISPLAY as a full path.
start_headless_sway() { # FOLDER [WIDTHxHEIGHT]
    local folder=$1 size=${2:-1920x1080}
    WAYLAND_RUNTIME="$folder/runtime"
    WAYLAND_AS_USER=()
    chmod 711 "$folder"
    mkdir -m 700 "$WAYLAND_RUNTIME"
    if ((EUID == 0)); then
        chown 65534:65534 "$WAYLAND_RUNTIME"
        WAYLAND_AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    printf 'output HEADLESS-1 resolution %s\ndefault_border none\nxwayland disable\n' "$size" \
        > "$WAYLAND_RUNTIME/sway.cfg"
    env -i PATH=/usr/bin:/bin HOME="$WAYLAND_RUNTIME" XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${WAYLAND_AS_USER[@]}" sway -c "$WAYLAND_RUNTIME/sway.cfg" > "$folder/sway.log" 2>&1 &
    for _ in $(seq 100); do [[ -S "$WAYLAND_RUNTIME/wayland-1" ]] && break; sleep 0.05; done
    [[ -S "$WAYLAND_RUNTIME/wayland-1" ]] || { cat "$folder/sway.log"; fail "sway did not start"; }
    export WAYLAND_DISPLAY="$WAYLAND_RUNTIME/wayland-1"
}

# The virtual mouse and keyboard on $WAYLAND_DISPLAY, answering a line per
# command; send() gives them commands, click() is a move and a click.
start_virtual_devices() { # PROGRAM LOG
    coproc DEVICES { "$1" 2> "$2"; }
    local answer
    read -r -t 10 answer <&"${DEVICES[0]}" && [[ "$answer" == ready ]] \
        || fail "no virtual mouse and keyboard: $(cat "$2")"
}
send() {
    local command answer
    for command in "$@"; do
        echo "$command" >&"${DEVICES[1]}"
        read -r -t 10 answer <&"${DEVICES[0]}" && [[ "$answer" == ok ]] \
            || fail "the virtual devices did not take '$command': $answer"
    done
}
click() { send "move $1 $2" "click"; }
