#!/bin/sh
# What the seeds of a soak reached together, from the monkeys' reports (monkey-SEED.out):
#   scripts/soak-screens.sh BUILD_DIR SEED...
# A seed whose report is missing or has no screen lines fails the script.
set -eu
build=$1
shift
lists=$(mktemp)
trap 'rm -f "$lists"' EXIT
status=0
for seed in "$@"; do
    out="$build/monkey-$seed.out"
    visited=$(sed -n 's/^monkey: seed .* screens visited:\(.*\)$/\1/p' "$out" 2>/dev/null || true)
    missed=$(sed -n 's/^monkey: .* screens never reached:\(.*\)$/\1/p' "$out" 2>/dev/null || true)
    if [ -z "$visited" ]; then
        echo "soak: seed $seed left no report of its screens ($out)"
        status=1
        continue
    fi
    echo "soak: seed $seed reached $(echo $visited | wc -w):$visited"
    for s in $visited; do echo "reached $s"; done >>"$lists"
    for s in $missed; do echo "missed $s"; done >>"$lists"
done
all=$(awk '{print $2}' "$lists" | sort -u)
reached=$(awk '$1 == "reached" {print $2}' "$lists" | sort -u)
never=$(printf '%s\n' "$all" | grep -vxF -e "$reached" | tr '\n' ' ' || true)
echo "soak: together $(echo $reached | wc -w) of $(echo $all | wc -w) screens reached"
echo "soak: never reached by any seed: ${never:-none}"
exit $status
