#!/bin/bash
# Kills `ddjj restaurar`, `ddjj copia` and the format update of an old file
# (run by `ddjj listar`) with SIGKILL at random moments, N times each, and
# after every kill checks what the program promises:
#   - no agent is lost: a killed restore leaves the agents it replaced in the
#     base or in what it kept (RETEN.MDB.anterior, or its whole temporary,
#     which the next run puts in place); a killed copy or update leaves the
#     base's agents in the base;
#   - a file under a copy's name is always a whole copy;
#   - the next run works, and after it no temporary of the killed run is left.
# Not part of the tests (it takes minutes); run by hand from the source tree:
#
#   bash bench/kill_backup_restore_update.sh [N] [AGENTS]
#
# BIN (default build/bin) holds ddjj, generar_agentes and the empty RETEN.MDB;
# the `sqlcipher` shell writes the old-format file.
set -u

N=${1:-20}
AGENTS=${2:-20000}
BIN=$(cd "${BIN:-build/bin}" && pwd)
DDJJ="$BIN/ddjj"
WORK=$(mktemp -d /tmp/kill-backup.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
declare -A seen # what the kills left, by kind

fail() {
    echo "  FALLA: $*"
    failures=$((failures + 1))
}

# The agent numbers of a base, sorted, one a line (empty when it does not open).
agents() { "$DDJJ" listar --base "$1" 2>/dev/null | cut -f1 | sort; }

# Whether every agent of the list file $1 is in the list file $2.
contained() { [ -z "$(comm -23 "$1" "$2")" ]; }

# A random pause between 0 and $1 seconds.
pause() { sleep "$(awk -v max="$1" -v r="$RANDOM" 'BEGIN { printf "%.3f", max * r / 32767 }')"; }

# Seconds a command takes.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

# Temporaries of the program in a folder.
temporaries() {
    find "$1" -maxdepth 1 \( -name '*.parcial-*' -o -name '*.lista-*' -o -name '*.tmp[0-9]*' \
        -o -name '*-journal' -o -name '*-migrated*' -o -name '*-wal' \) -printf '%f\n' | sort
}

# Runs "$@" in the background and kills it after a random pause of up to $1 s.
kill_during() {
    local max=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    pause "$max"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

echo "Bases de $AGENTS agentes en $WORK"
mkdir -p "$WORK/a" "$WORK/b" "$WORK/r" "$WORK/c" "$WORK/u" "$WORK/copias"
cp "$BIN/RETEN.MDB" "$WORK/a/RETEN.MDB"
cp "$BIN/RETEN.MDB" "$WORK/b/RETEN.MDB"
"$BIN/generar_agentes" "$WORK/a/RETEN.MDB" "$AGENTS" 10000 >/dev/null
"$BIN/generar_agentes" "$WORK/b/RETEN.MDB" "$AGENTS" 50000 >/dev/null
"$DDJJ" copia --destino "$WORK/copias" --base "$WORK/a/RETEN.MDB" >"$WORK/copyA" || exit 1
mv "$(cat "$WORK/copyA")" "$WORK/copias/A.MDB"
"$DDJJ" copia --destino "$WORK/copias" --base "$WORK/b/RETEN.MDB" >"$WORK/copyB" || exit 1
mv "$(cat "$WORK/copyB")" "$WORK/copias/B.MDB"
agents "$WORK/copias/A.MDB" >"$WORK/agentsA"
agents "$WORK/copias/B.MDB" >"$WORK/agentsB"

# ---- Restore ---------------------------------------------------------------
base="$WORK/r/RETEN.MDB"
cp "$WORK/a/RETEN.MDB" "$base"
took=$(seconds "$DDJJ" restaurar "$WORK/copias/B.MDB" --base "$base")
echo "restaurar: $took s entera; $N interrupciones"
for i in $(seq 1 "$N"); do
    if [ $((i % 2)) = 1 ]; then from=A; to=B; else from=B; to=A; fi
    agents "$base" >"$WORK/before"
    kill_during "$(awk -v t="$took" 'BEGIN { print t * 1.5 }')" \
        "$DDJJ" restaurar "$WORK/copias/$to.MDB" --base "$base"
    # What the kill left, counted to show which moments were hit.
    if compgen -G "$base.anterior.lista-*" >/dev/null; then
        seen[restore_kept]=$((${seen[restore_kept]:-0} + 1))
    elif compgen -G "$base.anterior.parcial-*" >/dev/null; then
        seen[restore_half]=$((${seen[restore_half]:-0} + 1))
    fi
    agents "$base" >"$WORK/after"
    [ -s "$WORK/after" ] || fail "restaurar $i: la base no abre después de la interrupción"
    if cmp -s "$WORK/after" "$WORK/before"; then
        seen[restore_before]=$((${seen[restore_before]:-0} + 1))
    else
        seen[restore_done]=$((${seen[restore_done]:-0} + 1))
    fi
    kept_ok=no
    for kept in "$base.anterior" "$base".anterior.lista-*; do
        [ -f "$kept" ] || continue
        agents "$kept" >"$WORK/kept"
        contained "$WORK/before" "$WORK/kept" && kept_ok=yes
    done
    if ! contained "$WORK/before" "$WORK/after" && [ $kept_ok = no ]; then
        fail "restaurar $i: agentes de antes que no están ni en la base ni en lo guardado"
    fi
    # The next run: a whole restore of the other copy.
    agents "$base" >"$WORK/before"
    "$DDJJ" restaurar "$WORK/copias/$from.MDB" --base "$base" >/dev/null 2>"$WORK/err" ||
        fail "restaurar $i: la corrida siguiente falló: $(cat "$WORK/err")"
    agents "$base" | cmp -s - "$WORK/agents$from" || fail "restaurar $i: la base no es la copia"
    agents "$base.anterior" | cmp -s - "$WORK/before" ||
        fail "restaurar $i: RETEN.MDB.anterior no es lo que había antes"
    left=$(temporaries "$WORK/r")
    [ -z "$left" ] || fail "restaurar $i: quedan temporales: $left"
done

# ---- Copy ------------------------------------------------------------------
base="$WORK/c/RETEN.MDB"
cp "$WORK/a/RETEN.MDB" "$base"
took=$(seconds "$DDJJ" copia --destino "$WORK/c" --base "$base")
rm -f "$WORK"/c/RETEN-*.MDB
echo "copia: $took s entera; $N interrupciones"
for i in $(seq 1 "$N"); do
    kill_during "$(awk -v t="$took" 'BEGIN { print t * 1.5 }')" \
        "$DDJJ" copia --destino "$WORK/c" --base "$base"
    if compgen -G "$WORK/c/*.parcial-*" >/dev/null; then
        seen[copy_half]=$((${seen[copy_half]:-0} + 1))
    elif compgen -G "$WORK/c/RETEN-*.MDB" >/dev/null; then
        seen[copy_named]=$((${seen[copy_named]:-0} + 1))
    else
        seen[copy_none]=$((${seen[copy_none]:-0} + 1))
    fi
    agents "$base" | cmp -s - "$WORK/agentsA" || fail "copia $i: la base cambió"
    for named in "$WORK"/c/RETEN-*.MDB; do
        [ -f "$named" ] || continue
        agents "$named" | cmp -s - "$WORK/agentsA" || fail "copia $i: $named no es una copia entera"
    done
    "$DDJJ" copia --destino "$WORK/c" --base "$base" >"$WORK/out" 2>"$WORK/err" ||
        fail "copia $i: la corrida siguiente falló: $(cat "$WORK/err")"
    agents "$(cat "$WORK/out")" | cmp -s - "$WORK/agentsA" || fail "copia $i: la copia nueva no es entera"
    left=$(temporaries "$WORK/c")
    [ -z "$left" ] || fail "copia $i: quedan temporales: $left"
    rm -f "$WORK"/c/RETEN-*.MDB
done

# ---- Format update ---------------------------------------------------------
old="$WORK/u/old.MDB"
sqlcipher "$WORK/a/RETEN.MDB" "PRAGMA key = 'KOVAL'; ATTACH DATABASE '$old' AS v3 KEY 'KOVAL';
    PRAGMA v3.cipher_compatibility = 3; SELECT sqlcipher_export('v3'); DETACH DATABASE v3;" >/dev/null
base="$WORK/u/RETEN.MDB"
cp "$old" "$base"
took=$(seconds "$DDJJ" listar --base "$base")
echo "actualización de formato: $took s entera; $N interrupciones"
for i in $(seq 1 "$N"); do
    # The old file again, interrupted once, twice or three times in a row.
    rm -f "$WORK"/u/RETEN.MDB*
    cp "$old" "$base"
    for _ in $(seq 0 $((RANDOM % 3))); do
        kill_during "$(awk -v t="$took" 'BEGIN { print t * 1.5 }')" "$DDJJ" listar --base "$base"
        if cmp -s "$base" "$old"; then
            [ -e "$base-migrated" ] && seen[update_migrating]=$((${seen[update_migrating]:-0} + 1))
            compgen -G "$base.v3.parcial-*" >/dev/null &&
                seen[update_copying]=$((${seen[update_copying]:-0} + 1))
            seen[update_old]=$((${seen[update_old]:-0} + 1))
        else
            seen[update_done]=$((${seen[update_done]:-0} + 1))
        fi
    done
    agents "$base" | cmp -s - "$WORK/agentsA" ||
        fail "actualización $i: la corrida siguiente no muestra los agentes"
    copies=$(find "$WORK/u" -maxdepth 1 -name 'RETEN.MDB.v3*' | wc -l)
    [ "$copies" -le 1 ] || fail "actualización $i: $copies copias del archivo anterior"
    if [ -f "$base.v3" ] && ! cmp -s "$base.v3" "$old"; then
        fail "actualización $i: RETEN.MDB.v3 no es el archivo anterior"
    fi
    left=$(temporaries "$WORK/u")
    [ -z "$left" ] || fail "actualización $i: quedan temporales: $left"
done

echo "Lo que dejaron las interrupciones:"
echo "  restaurar: $((${seen[restore_before]:-0})) con la base como antes" \
    "($((${seen[restore_half]:-0})) con lo reemplazado a medio guardar," \
    "$((${seen[restore_kept]:-0})) con lo reemplazado guardado y sin nombre)," \
    "$((${seen[restore_done]:-0})) con la copia ya en la base"
echo "  copia: $((${seen[copy_none]:-0})) sin archivo, $((${seen[copy_half]:-0})) con el" \
    "temporal a medio escribir, $((${seen[copy_named]:-0})) con la copia ya nombrada"
echo "  actualización: $((${seen[update_old]:-0})) con el archivo todavía viejo" \
    "($((${seen[update_copying]:-0})) con la copia .v3 a medio hacer," \
    "$((${seen[update_migrating]:-0})) con RETEN.MDB-migrated), $((${seen[update_done]:-0})) ya" \
    "actualizado"
if [ "$failures" = 0 ]; then
    echo "Sin fallas: $N interrupciones de cada operación"
else
    echo "$failures fallas"
    exit 1
fi
