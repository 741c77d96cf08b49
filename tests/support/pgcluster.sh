#!/bin/sh
# A private PostgreSQL cluster for the tests: in a folder of its own, listening on a Unix socket
# there and on no TCP port, run by an ordinary user (root may not run the server; as root the
# cluster runs as nobody), with password authentication, so a wrong password is really refused.
#
#   pgcluster.sh check            exit 0 when the server programs are installed, else 77 and why
#   pgcluster.sh start DIR [PID] [tls]
#                                 create the cluster in DIR on first use and start it; with PID,
#                                 a watchdog stops it once that process is gone (a crashed test);
#                                 with tls, it also listens on 127.0.0.1 at a free port, with
#                                 ssl = on and a certificate for localhost signed by a CA of its
#                                 own (tls/ca.crt; tls/other-ca.crt is a CA that signed nothing)
#   pgcluster.sh stop DIR         stop the server by the PID in its postmaster.pid
#   pgcluster.sh bouncer DIR MODE [PID]
#                                 start a PgBouncer in front of it (DIR/bouncer/socket, port
#                                 6432) in pool mode MODE; exit 77 where pgbouncer is missing
#   pgcluster.sh bouncer-stop DIR stop it by the PID in its pidfile
#
# After start, DIR holds: socket/ (the host to connect to), port, user, database, password (the
# password file, mode 0640) and admin-password (the superuser "postgres", for the tests' own
# tampering), besides data/ and log/server.log. The user owns the database and may make roles,
# as a school administrator's login does.
set -eu

skip=77
user=kwaffels
database=kwaffels
port=5432  # without tls it names the socket file only; there is no TCP listener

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

# A port for the TCP listener, above the ports system services use; one that is taken after
# all is found at start, which then tries another.
random_port() { echo $(( $(od -An -N2 -tu2 /dev/urandom | tr -d ' ') % 20000 + 40000 )); }

# A CA, a second CA that signed nothing, and the server's certificate for localhost and
# 127.0.0.1 signed by the first: as a school's administrator makes them (see the README).
make_certificates() {
    tls=$1
    mkdir -p "$tls"
    key="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1"
    for ca in ca other-ca; do
        openssl req -new -x509 -days 2 -nodes $key -subj "/CN=Kwaffels test $ca" \
            -keyout "$tls/$ca.key" -out "$tls/$ca.crt" 2>/dev/null
    done
    echo "subjectAltName=DNS:localhost,IP:127.0.0.1" > "$tls/server.ext"
    openssl req -new -nodes $key -subj "/CN=localhost" -keyout "$tls/server.key" \
        -out "$tls/server.csr" 2>/dev/null
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" \
        -CAcreateserial -days 2 -extfile "$tls/server.ext" -out "$tls/server.crt" 2>/dev/null
    chmod 0755 "$tls"
    chmod 0644 "$tls"/*.crt
    chmod 0600 "$tls/server.key" "$tls"/*ca.key
    if [ "$(id -u)" = 0 ]; then chown nobody:nogroup "$tls/server.key" "$tls/server.crt"; fi
}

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
    dir=$1 bin=$2 tls=${3:-}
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
    if [ -n "$tls" ]; then
        command -v openssl >/dev/null || { echo "openssl not found" >&2; return 1; }
        make_certificates "$dir/tls"
        port=$(random_port)
        cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
port = $port
ssl = on
ssl_cert_file = '$dir/tls/server.crt'
ssl_key_file = '$dir/tls/server.key'
EOF
        # Password logins over the socket and over TCP, encrypted or not: the client decides,
        # as the tests of its settings need.
        printf 'local all all scram-sha-256\nhost all all 127.0.0.1/32 scram-sha-256\n' \
            > "$dir/data/pg_hba.conf"
    fi
    random_password > "$dir/password"
    chmod 0640 "$dir/password"
    echo "$user" > "$dir/user"
    echo "$database" > "$dir/database"
    echo "$port" > "$dir/port"
}

create_user() {
    dir=$1 bin=$2
    port=$(cat "$dir/port")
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
    dir=$1 owner=${2:-} tls=${3:-}
    bin=$(bindir) || { echo "PostgreSQL server programs not found" >&2; return $skip; }
    fresh=false
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        init "$dir" "$bin" "$tls"
        fresh=true
    fi
    tries=0
    until as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/log/server.log" -w -t 60 start >/dev/null; do
        tries=$((tries + 1))
        # Another program took the port meanwhile: another one, a few times at most.
        if [ $tries -lt 5 ] && grep -q "could not bind\|already in use" "$dir/log/server.log" &&
            grep -q "^listen_addresses = '127" "$dir/data/postgresql.conf"; then
            port=$(random_port)
            echo "port = $port" >> "$dir/data/postgresql.conf"
            echo "$port" > "$dir/port"
            : > "$dir/log/server.log"
            continue
        fi
        cat "$dir/log/server.log" >&2
        return 1
    done
    if $fresh; then create_user "$dir" "$bin"; fi
    if [ -n "$owner" ]; then watchdog "$dir" "$owner"; fi
}

# A PgBouncer of its own in front of the cluster, in DIR/bouncer: on a Unix socket there (port
# 6432), pool mode MODE (session or transaction), SCRAM from the clients, the logins and
# passwords of DIR/password and DIR/logins/* in its auth_file (BOUNCER_POOL server connections
# per login, default 20).
bouncer_start() {
    dir=$1 mode=$2 owner=${3:-}
    command -v pgbouncer >/dev/null || { echo "pgbouncer not found: install the package pgbouncer" >&2; return $skip; }
    b=$dir/bouncer
    mkdir -p "$b/socket"
    {
        printf '"%s" "%s"\n' "$(cat "$dir/user")" "$(cat "$dir/password")"
        for f in "$dir"/logins/*; do
            if [ -f "$f" ]; then printf '"%s" "%s"\n' "$(basename "$f")" "$(cat "$f")"; fi
        done
    } > "$b/userlist.txt"
    {
        echo "[databases]"
        echo "$(cat "$dir/database") = host=$dir/socket port=$(cat "$dir/port") dbname=$(cat "$dir/database")"
        echo "[pgbouncer]"
        echo "listen_addr ="
        echo "listen_port = 6432"
        echo "unix_socket_dir = $b/socket"
        echo "auth_type = scram-sha-256"
        echo "auth_file = $b/userlist.txt"
        echo "pool_mode = $mode"
        echo "max_client_conn = ${BOUNCER_MAX_CLIENTS:-1000}"
        echo "default_pool_size = ${BOUNCER_POOL:-20}"
        echo "logfile = $b/pgbouncer.log"
        echo "pidfile = $b/pgbouncer.pid"
    } > "$b/pgbouncer.ini"
    chmod 0600 "$b/userlist.txt"
    if [ "$(id -u)" = 0 ]; then chown -R nobody:nogroup "$b"; fi
    ulimit -n 4096 2>/dev/null || true
    as_owner pgbouncer -d -q "$b/pgbouncer.ini" || { cat "$b/pgbouncer.log" >&2; return 1; }
    i=0
    until [ -S "$b/socket/.s.PGSQL.6432" ]; do
        i=$((i + 1))
        if [ $i -gt 100 ]; then cat "$b/pgbouncer.log" >&2; return 1; fi
        sleep 0.1
    done
    if [ -n "$owner" ]; then
        (
            trap '' HUP INT
            while kill -0 "$owner" 2>/dev/null && [ -f "$b/pgbouncer.pid" ]; do sleep 1; done
            bouncer_stop "$dir"
        ) </dev/null >/dev/null 2>&1 &
    fi
}

bouncer_stop() {
    b=$1/bouncer
    [ -f "$b/pgbouncer.pid" ] || return 0
    pid=$(cat "$b/pgbouncer.pid")
    kill -INT "$pid" 2>/dev/null || true
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do i=$((i + 1)); sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$b/pgbouncer.pid"
}

case "${1:-}" in
    check)
        bindir >/dev/null || { echo "PostgreSQL server programs (initdb, postgres) not found under /usr/lib/postgresql: install the package postgresql" >&2; exit $skip; }
        ;;
    start) start "$(cd "$2" && pwd)" "${3:-}" "${4:-}" ;;
    stop) stop "$(cd "$2" && pwd)" ;;
    bouncer) bouncer_start "$(cd "$2" && pwd)" "$3" "${4:-}" ;;
    bouncer-stop) bouncer_stop "$(cd "$2" && pwd)" ;;
    *)
        echo "usage: $0 check | start DIR [PID] [tls] | stop DIR | bouncer DIR MODE [PID] | bouncer-stop DIR" >&2
        exit 2
        ;;
esac
