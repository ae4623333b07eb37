# shellcheck shell=bash disable=SC2034,SC2154
# The steps of building, packing, serving and playing the sample, for the scripts that source this file from the
# top folder. Version 1 goes into $out/package and version 2 into $out/server; $out/keys holds the signing key.

build=build/release

sample_build() {
    echo "Building..."
    if [[ -t 1 ]]; then
        scripts/build release qor-player qor-pack sample
    else
        local log
        log=$(scripts/build release qor-player qor-pack sample 2>&1) || { echo "$log" >&2; return 1; }
    fi
}

sample_pack() { # VERSION OPTION...
    local key=$out/keys/hot-update.pem
    mkdir -p "$out/keys"
    [[ -f $key ]] || (umask 077; openssl genpkey -algorithm ed25519 -out "$key")
    $build/bin/qor-pack "sample/release-$1.json" --sign-key "$key" \
        --content sample/content --content "$build/sample/code-$1" "${@:2}" >/dev/null
}

sample_publish() {
    rm -rf "$out/server"
    sample_pack 2 --content sample/content-2 --server "$out/server"
}

sample_install() { # SERVER OPTION...
    rm -rf "$out/package"
    sample_pack 1 --package "$out/package" --set "SampleServer=$1" "${@:2}"
}

# A port on loopback that nothing listens to now.
sample_free_port() {
    python3 -c 'import socket; print(socket.create_server(("127.0.0.1", 0)).getsockname()[1])'
}

# Serves $out/server on loopback in the background, and sets server_pid.
sample_serve() { # PORT
    export no_proxy=127.0.0.1${no_proxy:+,$no_proxy}
    busybox httpd -f -p "127.0.0.1:$1" -h "$out/server" &
    server_pid=$!
    curl --silent --fail --retry 10 --retry-delay 1 --retry-connrefused -o /dev/null \
        "http://127.0.0.1:$1/android/SourceManifest" ||
        { echo "The sample's server did not start on port $1." >&2; return 1; }
}

sample_stop_server() {
    [[ ${server_pid:-} ]] || return 0
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}

# The player of $out's package and data folder.
sample_player=("$build/bin/qor-player" --package "$out/package" --data "$out/data")

# Prints the errors that the sample logged in FILE; fails when there are none.
sample_errors() { # FILE
    # The transport calls it an error when an evaluation client hangs up.
    grep -P '^error: (?!.*IOCP: remote host shut down)' "$1"
}
