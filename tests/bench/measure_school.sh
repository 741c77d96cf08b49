#!/bin/sh
# Measures a school's server on this machine, on a private PostgreSQL started here (and stopped
# at the end, whatever happens): the answers per second it takes from 1 and from 20 computers
# sending at once, the bytes per answer after a school's year (default: 500 children x 200
# school days x 50 answers, 5 million answers; YEAR_DAYS=365 for a calendar year), and how long
# the teacher's table of a class of 30 x 1,000 answers takes to read beside that year.
# Usage: tests/bench/measure_school.sh [build-dir]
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
