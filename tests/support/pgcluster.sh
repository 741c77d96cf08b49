#!/bin/sh
# A private PostgreSQL cluster for the tests: in a folder of its own, listening on a Unix socket
# there and on no TCP port, run by an ordinary user (root may not run the server; as root the
# cluster runs as nobody), with password authentication, so a wrong password is really refused.
#
#   pgcluster.sh check            exit 0 when the server programs are installed, else 77 and why
#   pgcluster.sh start DIR [PID]  create the cluster in DIR on first use and start it; with PID,
#                                 a watchdog stops it once that process is gone (a crashed test)
#   pgcluster.sh stop DIR         stop the server by the PID in its postmaster.pid
#
# After start, DIR holds: socket/ (the host to connect to), port, user, database, password (the
# password file, mode 0640) and admin-password (the superuser "postgres", for the tests' own
# tampering), besides data/ and log/server.log. The user owns the database and may make roles,
# as a school administrator's login does.
set -eu

skip=77
user=kwaffels
database=kwaffels
port=5432  # names the socket file only; there is no TCP listener

bindir() {
    for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        if [ -x "$d/initdb" ] && [ -x "$d/postgres" ] && [ -x "$d/psql" ]; then
            echo "$d"
            return 0
        fi
    done
    return 1
}

# Runs a command as the owner of the cluster: ourselves, or nobody when we are root.
as_owner() {
    if [ "$(id -u)" = 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else
        "$@"
    fi
}

random_password() { od -An -N18 -tx1 /dev/urandom | tr -d ' \n'; }

server_pid() { [ -f "$1/data/postmaster.pid" ] && head -n 1 "$1/data/postmaster.pid" || true; }

stop() {
    dir=$1
    pid=$(server_pid "$dir")
    [ -n "$pid" ] || return 0
    # Fast shutdown: sessions are ended, what was committed stays.
    kill -INT "$pid" 2>/dev/null || return 0
    i=0
    while kill -0 "$pid" 2>/dev/null; do
        i=$((i + 1))
        if [ $i -gt 300 ]; then
            kill -KILL "$pid" 2>/dev/null || true
            break
        fi
        sleep 0.1
    done
}

init() {
    dir=$1 bin=$2
    mkdir -p "$dir/socket" "$dir/data" "$dir/log"
    # The owner must reach the folder, and own the data and socket folders.
    chmod 0711 "$dir"
    if [ "$(id -u)" = 0 ]; then chown nobody:nogroup "$dir/socket" "$dir/data" "$dir/log"; fi
    chmod 0700 "$dir/data"
    (umask 077 && random_password > "$dir/admin-password")
    admin_pw_for_initdb="$dir/socket/.initdb-password"
    cp "$dir/admin-password" "$admin_pw_for_initdb"
    if [ "$(id -u)" = 0 ]; then chown nobody "$admin_pw_for_initdb"; fi
    (cd "$dir" && as_owner "$bin/initdb" -D "$dir/data" -U postgres --pwfile="$admin_pw_for_initdb" \
        --auth-local=scram-sha-256 --auth-host=reject -E UTF8 --locale=C.UTF-8 --no-sync \
        >"$dir/initdb.log" 2>&1) || { cat "$dir/initdb.log" >&2; return 1; }
    rm -f "$admin_pw_for_initdb"
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/socket'
port = $port
max_connections = 60
shared_buffers = 32MB
EOF
    random_password > "$dir/password"
    chmod 0640 "$dir/password"
    echo "$user" > "$dir/user"
    echo "$database" > "$dir/database"
    echo "$port" > "$dir/port"
}

create_user() {
    dir=$1 bin=$2
    PGPASSWORD=$(cat "$dir/admin-password") "$bin/psql" -X -q -h "$dir/socket" -p "$port" \
        -U postgres -d postgres -v ON_ERROR_STOP=1 -v user="$user" -v db="$database" \
        -v pw="$(cat "$dir/password")" >/dev/null <<'EOF'
CREATE ROLE :"user" LOGIN CREATEROLE PASSWORD :'pw';
CREATE DATABASE :"db" OWNER :"user";
EOF
}

# Stops the cluster once the process that started it is gone, whatever way it ended.
watchdog() {
    dir=$1 owner=$2
    (
        trap '' HUP INT
        while kill -0 "$owner" 2>/dev/null && [ -d "$dir/data" ]; do sleep 1; done
        stop "$dir"
    ) </dev/null >/dev/null 2>&1 &
}

start() {
    dir=$1 owner=${2:-}
    bin=$(bindir) || { echo "PostgreSQL server programs not found" >&2; return $skip; }
    fresh=false
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        init "$dir" "$bin"
        fresh=true
    fi
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/log/server.log" -w -t 60 start >/dev/null ||
        { cat "$dir/log/server.log" >&2; return 1; }
    if $fresh; then create_user "$dir" "$bin"; fi
    if [ -n "$owner" ]; then watchdog "$dir" "$owner"; fi
}

case "${1:-}" in
    check)
        bindir >/dev/null || { echo "PostgreSQL server programs (initdb, postgres) not found under /usr/lib/postgresql: install the package postgresql" >&2; exit $skip; }
        ;;
    start) start "$(cd "$2" && pwd)" "${3:-}" ;;
    stop) stop "$(cd "$2" && pwd)" ;;
    *)
        echo "usage: $0 check | start DIR [PID] | stop DIR" >&2
        exit 2
        ;;
esac
