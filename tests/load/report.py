#!/usr/bin/env python3
"""The load run's report and checks: report.py WORKDIR DATABASE DELAY_MS N...

Reads the transcripts run-load.sh left in WORKDIR, prints each action's time from the click to its window
ready (median, 95th percentile, maximum) per number of desktops, the ratio of a type's save at the most
desktops against one desktop alone, the round trips and times of each action straight and at DELAY_MS
each way, then checks the database against what the desktops saw. Exits 1 when a check fails."""

import glob
import os
import re
import subprocess
import sys

TIMED = re.compile(r"^timed (.+): ([\d.]+) ms, (\d+) round trips$")
SAVED = re.compile(r'^step \d+ \[[^]]*\]: pick saved "(\d+) (.+)"$')
RATIO_BOUND = 2.0
DISTANT_BOUND_MS = 1000.0
MIN_SAVES = 40  # fewer, and the 95th percentile is a phase's slowest save or next to it
BOUNDS = os.environ.get("LOAD_BOUNDS", "1") != "0"  # the short run in the tests prints the figures only
failures = []


def check(ok, what):
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok:
        failures.append(what)


def percentile(values, p):
    ordered = sorted(values)
    rank = max(0, min(len(ordered) - 1, int(round(p / 100.0 * len(ordered) + 0.5)) - 1))
    return ordered[rank]


def median(values):
    ordered = sorted(values)
    mid = len(ordered) // 2
    return ordered[mid] if len(ordered) % 2 else (ordered[mid - 1] + ordered[mid]) / 2


def timed_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = TIMED.match(line.rstrip("\n"))
            if m:
                yield m.group(1), float(m.group(2)), int(m.group(3))


def sql(db, statement):
    out = subprocess.run(["psql", "-X", "-q", "-At", db, "-c", statement], check=True,
                         capture_output=True, text=True).stdout
    return out.strip()


def actions_table(work, delay):
    straight = list(timed_lines(os.path.join(work, "actions_0ms", "transcript.txt")))
    distant = {label: ms for label, ms, _ in timed_lines(os.path.join(work, f"actions_{delay}ms", "transcript.txt"))}
    print(f"\n{'action':34} {'round trips':>11} {'0 ms':>10} {f'{delay} ms each way':>18}")
    for label, ms, trips in straight:
        print(f"{label:34} {trips:>11} {ms:>8.1f} ms {distant.get(label, float('nan')):>15.1f} ms")
    for label in ("open a type", "save a type") if BOUNDS else ():
        check(distant.get(label, 1e9) < DISTANT_BOUND_MS,
              f"{label} at {delay} ms each way under {DISTANT_BOUND_MS:.0f} ms ({distant.get(label, 0):.1f} ms)")


def desktop_table(work, counts):
    times = {}
    for n in counts:
        for path in glob.glob(os.path.join(work, f"n{n}", "*.transcript.txt")):
            for label, ms, _ in timed_lines(path):
                times.setdefault(label, {}).setdefault(n, []).append(ms)
    header = f"\n{'action (ms)':22}" + "".join(f" {f'N={n} median':>13} {'p95':>8} {'max':>8} {'count':>6}" for n in counts)
    print(header)
    for label in times:
        row = f"{label:22}"
        for n in counts:
            v = times[label].get(n, [])
            row += (f" {median(v):>13.1f} {percentile(v, 95):>8.1f} {max(v):>8.1f} {len(v):>6}" if v
                    else f" {'-':>13} {'-':>8} {'-':>8} {0:>6}")
        print(row)
    saves = times.get("save a type", {})
    few, most = min(counts), max(counts)
    if few != most and saves.get(few) and saves.get(most):
        if BOUNDS:
            check(len(saves[few]) >= MIN_SAVES,
                  f"{len(saves[few])} saves at {few} desktop(s), at least {MIN_SAVES} for a 95th percentile")
        ratio = percentile(saves[most], 95) / percentile(saves[few], 95)
        print(f"\nRATIO desktops{most}_p95_vs_single {ratio:.2f} {RATIO_BOUND:g}")
        if BOUNDS:
            check(ratio < RATIO_BOUND, f"p95 of a save at {most} desktops under {RATIO_BOUND:g} x one desktop's")


def desktops_ended(work, counts):
    for n in counts:
        for path in sorted(glob.glob(os.path.join(work, f"n{n}", "*.status"))):
            name = os.path.basename(path)[:-len(".status")]
            status = int(open(path).read().strip())
            transcript = os.path.join(work, f"n{n}", name + ".transcript.txt")
            text = open(transcript, encoding="utf-8").read() if os.path.exists(transcript) else ""
            what = "did not end in time (a hang)" if status == 124 else f"exit status {status}"
            lines = text.splitlines()
            ok = status == 0 and "script done" in lines and not any(l.startswith("FAILED") for l in lines)
            check(ok, f"desktop {name} ended its session ({what})")
            if not ok:
                failed = [l for l in text.splitlines() if l.startswith("FAILED")]
                print("        " + (failed[0] if failed else "no failure in its transcript"))
            errors = [l for l in text.splitlines() if "window shown: F_Erro" in l]
            if errors:
                print(f"        {len(errors)} error window(s) shown to {name}")


def saves_stored(work, counts, db):
    saved = {}  # type -> texts in the order the desktops saw them stored (phase by phase)
    for n in counts:
        for path in sorted(glob.glob(os.path.join(work, f"n{n}", "*.transcript.txt"))):
            with open(path, encoding="utf-8") as f:
                for line in f:
                    m = SAVED.match(line.rstrip("\n"))
                    if m:
                        saved.setdefault(int(m.group(1)), []).append(m.group(2))
    total = sum(len(v) for v in saved.values())
    check(total > 0, f"the desktops saved {total} times")
    before = {}
    path = os.path.join(work, "taxes-before.txt")
    for line in open(path).read().split():
        t, c = line.split("|")
        before[int(t)] = int(c)
    for tipo, texts in sorted(saved.items()):
        stored = sql(db, f"SELECT descricao FROM talvo_fin.tipo_comissao WHERE id_tipo_comissao = {tipo}")
        if tipo > 100:  # one desktop at a time: its last save is what the type holds
            check(stored == texts[-1], f"type {tipo} holds its last save ({stored!r}, expected {texts[-1]!r})")
        else:
            check(stored in texts, f"shared type {tipo} holds one of its {len(texts)} saves ({stored!r})")
        rows = int(sql(db, f"SELECT count(*) FROM talvo_fin.tipo_comissao_imposto WHERE id_tipo_comissao = {tipo}"
                           " AND codigo_tipo_imposto = 3 AND aliquota = 1.5"))
        check(rows - before.get(tipo, 0) == len(texts),
              f"type {tipo}: a stored tax row for each of its {len(texts)} saves ({rows - before.get(tipo, 0)})")


def nothing_left(db):
    left = sql(db, "SELECT count(*) FROM talvo_fin.criterio_comissao_fixa WHERE comissao > 1 AND comissao < 1.6"
                   " AND sequencial_tabela_preco IS NOT NULL")
    check(left == "0", f"every criterion a desktop added and deleted is gone ({left} left)")
    for table in ("tipo_comissao_imposto", "tipo_comissao_variavel", "criterio_comissao_fixa",
                  "criterio_comissao_sobre_preco", "criterio_comissao_margem", "comissao_variavel_volume",
                  "comissao_variavel_indicador"):
        orphans = sql(db, f"SELECT count(*) FROM talvo_fin.{table} c WHERE NOT EXISTS (SELECT 1 FROM "
                          "talvo_fin.tipo_comissao t WHERE t.id_tipo_comissao = c.id_tipo_comissao)")
        check(orphans == "0", f"no {table} row points to a missing type ({orphans})")


def main():
    work, db, delay = sys.argv[1], sys.argv[2], sys.argv[3]
    counts = [int(n) for n in sys.argv[4:]]
    actions_table(work, delay)
    desktop_table(work, counts)
    print()
    desktops_ended(work, counts)
    saves_stored(work, counts, db)
    nothing_left(db)
    types_ok = open(os.path.join(work, "types.status")).read().strip() == "0"
    check(types_ok, "talvo-sql --check-types: every stored value of its column's kind")
    if not types_ok:
        print(open(os.path.join(work, "types.txt")).read())
    print(f"\n{len(failures)} check(s) failed" if failures else "\nevery check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
