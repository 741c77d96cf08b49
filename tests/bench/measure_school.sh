#!/bin/sh
# Measures a school's server on this machine, on a private PostgreSQL started here (and stopped
# at the end, whatever happens): the answers per second it takes from 1 and from 20 computers
# sending at once, the bytes per answer after a school's year (default: 500 children x 200
# school days x 50 answers, 5 million answers; YEAR_DAYS=365 for a calendar year), and how long
# the teacher's table of a class of 30 x 1,000 answers takes to read beside that year.
# With BOARD=1 it measures a school board's server instead: COMPUTERS (600) at a child's pace
# (an answer every 5 s each, for PACE_SECONDS) through a PgBouncer of its own and directly, then
# BOARD_CHILDREN x BOARD_DAYS x BOARD_PER_DAY answers of other schools (3 million), the teacher's
# table and CSV as her login and as the owner beside them, 8 teachers at once, forgetting a
# child and a school year's retention.
# Usage: [BOARD=1] tests/bench/measure_school.sh [build-dir]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
BENCH="$BUILD/tests/bench/bench_schoolserver"
CLUSTER="$HERE/../support/pgcluster.sh"
CHILDREN=${CHILDREN:-500}
YEAR_DAYS=${YEAR_DAYS:-200}
PER_DAY=${PER_DAY:-50}

"$CLUSTER" check
work=$(mktemp -d /tmp/kwaffels-bench-XXXXXX)
trap '"$CLUSTER" stop "$work"; rm -rf "$work"' EXIT INT TERM
"$CLUSTER" start "$work" $$
mkdir -p "$work/etc/Kwaffels"
cat >"$work/etc/Kwaffels/Kwaffels.conf" <<CONF
[school]
host=$work/socket
port=$(cat "$work/port")
database=$(cat "$work/database")
user=$(cat "$work/user")
passwordFile=$work/password
school=Meetschool
class=groep 6
CONF
export XDG_CONFIG_DIRS="$work/etc"

pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
echo "$("$pgbin/postgres" --version) on $(nproc) cores, default settings (fsync and synchronous commit on)"
# A school board's server (BOARD=1): 600 computers at a child's pace through PgBouncer and
# directly, the teachers' reads beside many other schools' answers, forgetting and retention.
if [ "${BOARD:-0}" = 1 ]; then
  COMPUTERS=${COMPUTERS:-600}
  PACE_SECONDS=${PACE_SECONDS:-45}
  BOARD_CHILDREN=${BOARD_CHILDREN:-3000}
  BOARD_DAYS=${BOARD_DAYS:-100}
  BOARD_PER_DAY=${BOARD_PER_DAY:-10}
  # PostgreSQL's default max_connections, not the tests' smaller one.
  PGPASSWORD=$(cat "$work/admin-password") "$pgbin/psql" -X -q -h "$work/socket" \
    -p "$(cat "$work/port")" -U postgres -d postgres -c "ALTER SYSTEM SET max_connections = 100"
  "$CLUSTER" stop "$work"
  "$CLUSTER" start "$work" $$
  "$BENCH" init
  "$CLUSTER" bouncer "$work" session $$
  trap '"$CLUSTER" bouncer-stop "$work"; "$CLUSTER" stop "$work"; rm -rf "$work"' EXIT INT TERM
  mkdir -p "$work/bouncer-etc/Kwaffels"
  sed -e "s|^host=.*|host=$work/bouncer/socket|" -e "s|^port=.*|port=6432|" \
    "$work/etc/Kwaffels/Kwaffels.conf" >"$work/bouncer-etc/Kwaffels/Kwaffels.conf"
  # Session mode gives a client a server connection for as long as it stays connected.
  echo "keepConnectionSeconds=0" >>"$work/bouncer-etc/Kwaffels/Kwaffels.conf"
  echo "$COMPUTERS computers at a child's pace (max_connections 100; PgBouncer session mode, 20 server connections):"
  XDG_CONFIG_DIRS="$work/bouncer-etc" "$BENCH" pace "$COMPUTERS" "$PACE_SECONDS" 5000 "through PgBouncer" | sed 's/^/  /'
  "$BENCH" pace "$COMPUTERS" "$PACE_SECONDS" 5000 "direct" | sed 's/^/  /'
  echo "the board's answers:"
  "$BENCH" fill "$BOARD_CHILDREN" "$BOARD_DAYS" "$BOARD_PER_DAY" | sed 's/^/  /'
  "$BENCH" size | sed 's/^/  /'
  echo "teachers beside them:"
  "$BENCH" teachers 9 8 | sed 's/^/  /'
  "$BENCH" forget | sed 's/^/  /'
  "$BENCH" retention | sed 's/^/  /'
  "$BENCH" size | sed 's/^/  /'
  exit 0
fi
"$BENCH" init
echo "sending rate (fresh server):"
for run in 1 2 3; do
  "$BENCH" rate 1 4000 | sed 's/^/  /'
  "$BENCH" rate 20 1000 | sed 's/^/  /'
done
"$BENCH" rate 20 1000 50 | sed 's/^/  /'
echo "a school's year:"
"$BENCH" fill "$CHILDREN" "$YEAR_DAYS" "$PER_DAY" | sed 's/^/  /'
"$BENCH" size | sed 's/^/  /'
echo "the teacher's table beside the year:"
"$BENCH" class 9 | sed 's/^/  /'
echo "sending rate beside the year:"
"$BENCH" rate 20 1000 | sed 's/^/  /'
/usr/bin/time -f "  bench_schoolserver rate 20 1000: max RSS %M kB" "$BENCH" rate 20 1000 >/dev/null
