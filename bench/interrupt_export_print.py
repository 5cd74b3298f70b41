#!/usr/bin/env python3
"""Stops `ddjj exportar` and `ddjj imprimir --pdf` with SIGKILL at random
moments and checks what each interruption leaves behind.

For every kill: the file in the folder is either absent, the old file as it
was, or the whole new file (never one cut short); the next run, not
interrupted, works (an export into a folder that held nothing but what the
killed run left is not asked about); and after that run no temporary file of
the program is left in the folder.

Half of the kills land at a random moment of the whole run, the other half a
random moment after the temporary file appears (the folder is watched), so
that the write itself is interrupted often. Not part of the tests: run it by
hand after building.

    bench/interrupt_export_print.py [--build build] [--veces 25] [--carpeta DIR]
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TEMP_EXPORT = re.compile(r"^TM[A-Za-z0-9]{6}$")
TEMP_PDF = re.compile(r"^\.ddjjpdf-[A-Za-z0-9]{6}$")


def run(args, env, check=True):
    p = subprocess.run(args, env=env, capture_output=True, text=True)
    if check and p.returncode != 0:
        sys.exit(f"falló {' '.join(args)} ({p.returncode}):\n{p.stderr}")
    return p


def temporaries(folder, pattern):
    return sorted(n for n in os.listdir(folder) if pattern.match(n))


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def whole_pdf(data):
    return data is not None and data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF")


def kill_at_random(args, env, folder, pattern, run_time, watch):
    """Starts `args` and kills it: at a random moment of a run, or a random
    moment after a temporary file appears in `folder`. Returns whether the
    kill arrived before the program ended."""
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if watch:
        deadline = time.monotonic() + 3 * run_time + 1
        while proc.poll() is None and time.monotonic() < deadline:
            if temporaries(folder, pattern):
                time.sleep(random.uniform(0, 0.004))
                break
    else:
        time.sleep(random.uniform(0, 1.2 * run_time))
    killed = proc.poll() is None
    if killed:
        os.kill(proc.pid, signal.SIGKILL)
    proc.wait()
    return killed


def timed(args, env):
    start = time.monotonic()
    run(args, env)
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--veces", type=int, default=25, help="kills of each command")
    parser.add_argument("--carpeta", help="work folder (a temporary one by default)")
    parser.add_argument("--semilla", type=int, help="random seed, to repeat a run")
    opts = parser.parse_args()

    seed = opts.semilla if opts.semilla is not None else random.randrange(1 << 30)
    random.seed(seed)
    bin_dir = os.path.abspath(os.path.join(opts.build, "bin"))
    ddjj = os.path.join(bin_dir, "ddjj")
    work = opts.carpeta or tempfile.mkdtemp(prefix="reten_interrupt_")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")

    # A base with synthetic agents; two of them ready for both products.
    base = os.path.join(work, "RETEN.MDB")
    shutil.copyfile(os.path.join(bin_dir, "RETEN.MDB"), base)
    run([os.path.join(bin_dir, "generar_agentes"), base, "20"], env)
    ready = [line.split("\t")[0] for line in run([ddjj, "listar", "--base", base], env).stdout.splitlines()
             if line.endswith("\tlisto")]
    if len(ready) < 2:
        sys.exit("la base no tiene dos agentes listos")
    agent, other = ready[0], ready[1]

    ref = os.path.join(work, "ref")
    os.makedirs(ref, exist_ok=True)
    export = lambda a, folder, *more: [ddjj, "exportar", "--agente", a, "--destino", folder,
                                       "--base", base, *more]
    printing = lambda a, pdf: [ddjj, "imprimir", "--agente", a, "--pdf", pdf, "--base", base]

    os.makedirs(os.path.join(ref, agent))
    os.makedirs(os.path.join(ref, other))
    export_time = timed(export(agent, os.path.join(ref, agent)), env)
    run(export(other, os.path.join(ref, other)), env)
    new_txt = read(os.path.join(ref, agent, "DDJJ.TXT"))
    old_txt = read(os.path.join(ref, other, "DDJJ.TXT"))
    print_time = timed(printing(agent, os.path.join(ref, "nuevo.pdf")), env)
    run(printing(other, os.path.join(ref, "viejo.pdf")), env)
    old_pdf = read(os.path.join(ref, "viejo.pdf"))
    print(f"semilla {seed}; agentes {agent} y {other}; exportar {export_time * 1000:.0f} ms, "
          f"imprimir {print_time * 1000:.0f} ms; carpeta {work}")

    failures = []
    rows = []
    for kind in ("exportar", "imprimir"):
        folder = os.path.join(work, kind)
        os.makedirs(folder, exist_ok=True)
        pattern = TEMP_EXPORT if kind == "exportar" else TEMP_PDF
        target = os.path.join(folder, "DDJJ.TXT" if kind == "exportar" else "ddjj.pdf")
        old = old_txt if kind == "exportar" else old_pdf
        stats = {"muertes": 0, "terminó antes": 0, "temporal tras la muerte": 0,
                 "quedó el anterior": 0, "quedó el nuevo": 0, "sin archivo": 0}
        for i in range(opts.veces):
            with_old = i % 2 == 0
            watch = (i // 2) % 2 == 0
            if with_old:
                with open(target, "wb") as f:
                    f.write(old)
            elif os.path.exists(target):
                os.remove(target)
            args = (export(agent, folder, "--reemplazar") if kind == "exportar"
                    else printing(agent, target))
            killed = kill_at_random(args, env, folder, pattern,
                                    export_time if kind == "exportar" else print_time, watch)
            stats["muertes" if killed else "terminó antes"] += 1
            where = f"{kind} #{i + 1} ({'con' if with_old else 'sin'} archivo anterior, "\
                    f"{'al aparecer el temporal' if watch else 'al azar'})"

            # Never a file cut short: absent, the old one, or the whole new one.
            data = read(target)
            if data is None:
                stats["sin archivo"] += 1
                if with_old:
                    failures.append(f"{where}: el archivo anterior desapareció")
            elif data == old:
                stats["quedó el anterior"] += 1
            elif (data == new_txt) if kind == "exportar" else whole_pdf(data):
                stats["quedó el nuevo"] += 1
            else:
                failures.append(f"{where}: archivo a medio escribir ({len(data)} bytes)")
            if temporaries(folder, pattern):
                stats["temporal tras la muerte"] += 1

            # The next run works, and asks nothing when the folder held only
            # what the killed run left.
            if kind == "exportar":
                more = ["--reemplazar"] if os.path.exists(target) else []
                p = run(export(agent, folder, *more), env, check=False)
                ok = p.returncode == 0 and read(target) == new_txt
            else:
                p = run(printing(agent, target), env, check=False)
                ok = p.returncode == 0 and whole_pdf(read(target))
            if not ok:
                failures.append(f"{where}: la corrida siguiente falló ({p.returncode}): "
                                f"{p.stderr.strip()}")
            left = temporaries(folder, pattern)
            if left:
                failures.append(f"{where}: quedaron temporales tras la corrida siguiente: {left}")
        rows.append((kind, stats))

    for kind, stats in rows:
        print(f"{kind}: " + ", ".join(f"{k} {v}" for k, v in stats.items()))
    if failures:
        print(f"{len(failures)} fallas:")
        for f in failures:
            print("  " + f)
        return 1
    print("sin fallas: nunca un archivo a medio escribir, la corrida siguiente siempre anduvo "
          "y no quedó ningún temporal")
    if not opts.carpeta:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
