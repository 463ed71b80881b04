#!/usr/bin/env bash
# Every writable variable of the plug-in is named in the list of module state in src/module/module.h.
#   check_module_state.sh LIBFUNCPLUG_SO MODULE_H
set -euo pipefail
library=$1 list=$2
# Writable data of the module's own namespaces; tables that are constant but hold addresses
# (so they sit in writable data until relocated) are left out by name.
variables=$(nm -C --defined-only "$library" | awk '$2 ~ /^[bBdD]$/ { $1 = ""; $2 = ""; print substr($0, 3) }' |
  grep -E '^(PluginAPI|pfunc|numtext|rodived|err|runtime|platform|module)::' |
  grep -vE '::k[A-Z][A-Za-z]*$' | sed -E 's/.*:://' | sort -u)
missing=0
for name in $variables; do
  grep -qw -- "$name" "$list" || { echo "FAIL $name: module state not in $list"; missing=$((missing + 1)); }
done
echo "module state: $(wc -w <<< "$variables") variables, $missing missing from the list"
[[ $missing -eq 0 ]]
