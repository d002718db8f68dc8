#!/usr/bin/env bash
# ./build.sh run    set up, build and start Kelvora
# ./build.sh test   set up, build and run every test (non-zero exit on any failure)
# ./build.sh build  set up and build only
set -euo pipefail
cd "$(dirname "$0")"

command=${1:-test}
build_dir=${KELVORA_BUILD_DIR:-build}
tsan_dir=${KELVORA_TSAN_BUILD_DIR:-build-tsan}
# CI treats compiler warnings as errors.
werror=OFF
if [[ "${CI:-}" == true ]]; then werror=ON; fi

install_packages() {
    local missing=()
    while read -r package; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done < packages.txt
    if ((${#missing[@]})); then
        local sudo=""
        if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
        echo "Installing: ${missing[*]}"
        $sudo apt-get update -q
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

build() {
    if [[ ! -f "$build_dir/build.ninja" ]]; then
        cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_WERROR=$werror
    fi
    # Qt's moc step can miss a header that arrived with a pull: make it look again when any
    # header is newer than its last run.
    local stamp
    for stamp in "$build_dir"/app/kelvora_*_autogen/timestamp; do
        if [[ -f "$stamp" && -n "$(find app -name '*.h' -newer "$stamp" -print -quit)" ]]; then
            rm -f "$stamp"
        fi
    done
    cmake --build "$build_dir"
}

# The engine and the shared-analysis test under ThreadSanitizer, in their own build folder.
# Called where set -e does not hold, so each step is chained.
tsan_test() {
    if [[ ! -f "$tsan_dir/build.ninja" ]]; then
        cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_TSAN=ON \
            -DKELVORA_WERROR=$werror || return
    fi
    cmake --build "$tsan_dir" --target test_shared_analysis_tsan test_panchang_workers_tsan && (cd "$tsan_dir" && ctest --output-on-failure --timeout 600)
}

case "$command" in
    run)
        install_packages
        build
        exec "$build_dir/runner/kelvora" "${@:2}"
        ;;
    test)
        install_packages
        build
        # Both suites run; the ordinary one last, so its summary closes the output.
        status=0
        tsan_test || status=$?
        (cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=$?
        exit $status
        ;;
    build)
        install_packages
        build
        ;;
    *)
        echo "usage: $0 run|test|build" >&2
        exit 2
        ;;
esac
