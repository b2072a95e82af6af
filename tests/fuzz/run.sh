#!/bin/sh
# Runs every fuzz target for the given seconds, seeded with the shipped files.
# usage: tests/fuzz/run.sh BUILD_DIR SECONDS
set -u
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0
seed() {  # target, then seed files
    target=$1
    shift
    mkdir -p "$build/corpus/$target" "$build/crashes/$target"
    for f in "$@"; do [ -f "$f" ] && cp "$f" "$build/corpus/$target/"; done
}
seed fuzz_template_loader "$root"/assets/levels/*.json "$root"/assets/prefabs/*.json "$root"/assets/scenes/*.json
seed fuzz_settings_merge "$root"/assets/settings.json "$root"/tests/services_game/showcase/ads_settings.json
seed fuzz_remote_values "$root"/tests/fuzz/seeds/remote_values/*.json
seed fuzz_driver_script "$root"/tests/services_game/showcase/ads_script.json \
    "$root"/tests/fixtures/elements_liquids/screenshot_script.json
for target in fuzz_template_loader fuzz_settings_merge fuzz_remote_values fuzz_driver_script; do
    echo "== $target for ${seconds}s"
    (cd "$build/crashes/$target" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        QUILLO_ASSETS="$root/assets" "$build/$target" -max_total_time="$seconds" -max_len=262144 \
        -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 "$build/corpus/$target") \
        >"$build/$target.log" 2>&1 || status=1
    grep -E "stat::number_of_executed_units|stat::new_units_added|ERROR|SUMMARY" "$build/$target.log" || true
done
exit $status
