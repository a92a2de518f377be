#!/bin/sh
# The example host through a whole pre-made workout against the reference backend, as host_package.cmake runs it:
# the backend on a port of its own choosing, the host on "minis" pressing through "Morning Mobility".
#
#   host_workout.sh KINU_BACKEND KINU_HOST WORK_DIR
set -eu
backend=$1
host=$2
work=$3
mkdir -p "$work"
fifo=$work/backend.out
rm -f "$fifo"
mkfifo "$fifo"
"$backend" --port 0 --db :memory: --api-key host-key --media "$work/media" --metrics-listen off >"$fifo" 2>"$work/backend.log" &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
exec 3<"$fifo"
# The backend's first line: "listening on URL".
read -r line <&3
url=${line#listening on }
"$host" "{\"apiKey\":\"host-key\",\"userId\":\"host-user\",\"apiBaseUrl\":\"$url\",\"startingPage\":\"minis\"}" --play "Morning Mobility"
