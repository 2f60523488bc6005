#!/bin/sh
# area-link.sh AREA USES MAPDIR -- LINK COMMAND...
# Runs the link of one area on its own. When it leaves symbols undefined,
# says for each which area defines it, so that the failure names both the
# area that calls and the area it called without declaring it.
area=$1 uses=$2 map=$3
shift 4
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
rc=$?
cat "$log" >&2
[ "$rc" -eq 0 ] && exit 0
missing=$(sed -n "s/.*undefined reference to \`\(.*\)'\$/\1/p" "$log" | sort -u)
[ -n "$missing" ] || exit "$rc"
for list in "$map"/*.objects; do
  owner=$(basename "$list" .objects)
  [ "$owner" = "$area" ] && continue
  tr '\n' '\0' <"$list" | xargs -0 nm -C --defined-only 2>/dev/null |
    sed -n 's/^[0-9a-f]* [A-Za-z] //p' | sort -u >"$log.$owner"
done
printf '%s\n' "$missing" | while IFS= read -r sym; do
  for defined in "$log".*; do
    owner=${defined##*.}
    if grep -qxF -- "$sym" "$defined"; then
      echo "area '$area' calls $sym of area '$owner', which it does not use (uses: ${uses:-nothing})" >&2
    fi
  done
done
rm -f "$log".*
exit "$rc"
