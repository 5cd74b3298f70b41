#!/usr/bin/env bash
# Each folder of src/ includes only its own headers and those of the layers
# below it (docs/architecture.md, "Capas"); nothing in src/ includes the
# tests. Names every include that breaks the order and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers from the bottom up: a folder may include the folders of the
# lines above its own. Folders on one line are side by side and do not
# include each other, except the screens (screens/*), which may open one
# another's lookups.
LAYERS=(
  "core"
  "files"
  "platform"
  "validation"
  "validation/fields"
  "declaration"
  "store"
  "shell"
  "export print"
  "screens/common export/widgets print/widgets"
  "screens/*"
  "screens"
  "shell/widgets"
  "app app/ddjj"
)

# The line of `folder` in LAYERS (0 at the bottom); -1 for a folder not listed.
declare -A RANK=()
PEERS="screens/*"
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do
    [[ $folder == *'*' ]] || RANK[$folder]=$i
  done
done
rank_of() {
  local folder=$1
  if [[ -v "RANK[$folder]" ]]; then
    echo "${RANK[$folder]}"
  elif [[ $folder == screens/* ]]; then
    for i in "${!LAYERS[@]}"; do
      [[ ${LAYERS[$i]} == "$PEERS" ]] && echo "$i" && return
    done
  else
    echo -1
  fi
}

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# Every quoted include of src/, as file:line:text, in one pass.
while IFS=: read -r file line include; do
  from=${file#src/}
  from=${from%/*}
  from_rank=$(rank_of "$from")
  if ((from_rank < 0)); then
    fail "$file: la carpeta $from/ no está en las capas de scripts/check_includes.sh"
    continue
  fi
  include=${include#*\"}
  include=${include%\"*}
  # Relative to the file's own folder first, as the compiler looks.
  if [[ -f src/$from/$include ]]; then
    target=$from/$include
    [[ $target == *..* ]] && target=$(realpath --relative-to=src "src/$target")
  elif [[ -f src/$include ]]; then
    target=$include
  else
    fail "$file:$line: #include \"$include\": no es un archivo de src/ (src/ no incluye las pruebas ni nada de afuera)"
    continue
  fi
  to=${target%/*}
  [[ $to == "$from" ]] && continue
  to_rank=$(rank_of "$to")
  if ((to_rank >= 0 && to_rank < from_rank)); then
    continue
  fi
  if [[ $from == screens/* && $to == screens/* && $to_rank == "$from_rank" ]]; then
    continue
  fi
  fail "$file:$line: #include \"$include\": $from/ no puede incluir $to/ (está al mismo nivel o más arriba en las capas de docs/architecture.md)"
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src |
  sort -t: -k1,1 -k2,2n)

if ((failures > 0)); then
  echo "Inclusiones fuera del orden de las capas: $failures" >&2
  exit 1
fi
