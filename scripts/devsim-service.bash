# Sourced by scripts/run and .ci/run: zar-devsim as the device-sharing service on 127.0.0.1, with one
# simulated device of each model it offers.

# Where the device library asks the device-sharing service unless told otherwise.
devsim_default_port=26741

# Discovery tells the model from the serial number, so each model gets a serial of its own form.
devsim_serial_for() {
  case "$1" in
    toven2) echo X60001 ;;
    toven3) echo X70001 ;;
    salk2) echo J70001 ;;
    tramel) echo W90001 ;;
    toven3-flexray) echo X90001 ;;
    toven3-t1s-lin) echo X50001 ;;
    kelder2) echo K50301 ;;
    kelder3) echo K60001 ;;
    a2b) echo J90001 ;;
    sennet) echo Q50001 ;;
    sennet2) echo Q70001 ;;
    morvane) echo Q90001 ;;
    morvane2) echo Z50001 ;;
    norrel) echo K80001 ;;
    norrel-xl) echo K90001 ;;
    hadrel) echo Z90001 ;;
    lusk2) echo U50001 ;;
    lusk3) echo U70001 ;;
    lusk-t1s) echo K70001 ;;
    ulver2) echo J50001 ;;
    brelo4-1) echo Y50001 ;;
    brelo4-2) echo Y80001 ;;
    brelo4-4) echo Z80001 ;;
    brelo4-2el) echo Y70001 ;;
    brelo4-industrial) echo H90001 ;;
    marlo) echo N60001 ;;
    wbms) echo J80001 ;;
    sfp-km-a) echo SA0001 ;;
    sfp-km-b) echo SB0001 ;;
    sfp-km-c) echo SC0001 ;;
    sfp-km-d) echo SD0001 ;;
    sfp-km-e) echo SE0001 ;;
  esac
}

# start_devsim_service BIN_DIR PORT LOG [ARGUMENT...]: starts BIN_DIR/zar-devsim in the background
# with the ARGUMENTs and its output in LOG and sets devsim_pid; returns once it serves, or 1 when it
# cannot start. Its SFP carriers are served on a socket in a private folder, exported as
# ZAR_HID_SIM_SOCKET for the program.
start_devsim_service() {
  local bin=$1 port=$2 log=$3 model serial models devices=()
  shift 3
  # The service answers on UDP; anything bound there already would take its requests.
  if [ -n "$(ss -Hlun "sport = :$port" 2>/dev/null)" ]; then
    echo "Port $port on 127.0.0.1 is taken (another zar-devsim or device-sharing service?); stop it first." >&2
    return 1
  fi
  mapfile -t models < <("$bin/zar-devsim" --help | sed -n 's/^Models: //p' | tr ' ' '\n' | sed '/^$/d')
  for model in "${models[@]}"; do
    serial=$(devsim_serial_for "$model")
    if [ -z "$serial" ]; then
      echo "scripts/devsim-service.bash knows no serial number for the model $model: it is left out." >&2
      continue
    fi
    devices+=(--device "$model:$serial")
  done
  devsim_hid_folder=$(mktemp -d)
  export ZAR_HID_SIM_SOCKET="$devsim_hid_folder/hid"
  "$bin/zar-devsim" "${devices[@]}" --port "$port" --hid-socket "$ZAR_HID_SIM_SOCKET" "$@" >"$log" 2>&1 &
  devsim_pid=$!
  # It says when it serves, and ends at once when it cannot (a port taken meanwhile, say).
  until grep -q "serving on" "$log"; do
    if ! kill -0 "$devsim_pid" 2>/dev/null; then
      echo "zar-devsim did not start:" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.1
  done
}

# Stops the zar-devsim that start_devsim_service started, if any.
stop_devsim_service() {
  [ -n "${devsim_pid:-}" ] || return 0
  kill "$devsim_pid" 2>/dev/null || true
  wait "$devsim_pid" 2>/dev/null || true
  devsim_pid=
  [ -z "${devsim_hid_folder:-}" ] || rm -rf "$devsim_hid_folder"
  devsim_hid_folder=
}
