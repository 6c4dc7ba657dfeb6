#!/usr/bin/env python3
"""The sound helper's memory while it waits, for several builds of it side by side.

    python3 bench/memoire_son.py TOURS NOM=PROGRAMME...

Each round starts every PROGRAMME in turn (in an order that turns from one
round to the next) as the program starts vornicelle-son: its end of a socket
as descriptor 3. It hands it one player (`true`), waits 600 ms (the helper
collects ended players every 250 ms), reads /proc/PID/smaps_rollup, closes
the socket and waits for the helper to leave. One row per start, in kB:

    ligne NOM TOUR Rss Pss Pss_Dirty Private_Clean Private_Dirty

then, per NOM, the medians of the same columns:

    mediane NOM Rss Pss Pss_Dirty Private_Clean Private_Dirty
"""
import os
import socket
import statistics
import sys
import time

CHAMPS = ("Rss", "Pss", "Pss_Dirty", "Private_Clean", "Private_Dirty")


def mesurer(programme):
    le_notre, le_sien = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    pid = os.posix_spawn(programme, [programme], os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, le_sien.fileno(), 3)])
    le_sien.close()
    le_notre.send(b"true\0")
    time.sleep(0.6)
    valeurs = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for ligne in f:
            nom, _, reste = ligne.partition(":")
            if nom in CHAMPS:
                valeurs[nom] = int(reste.split()[0])
    le_notre.close()
    _, statut = os.waitpid(pid, 0)
    if statut != 0 or len(valeurs) != len(CHAMPS):
        sys.exit(f"{programme}: statut {statut}, champs {sorted(valeurs)}")
    return [valeurs[c] for c in CHAMPS]


def main():
    if len(sys.argv) < 3 or not sys.argv[1].isdigit() or any("=" not in a for a in sys.argv[2:]):
        sys.exit(__doc__)
    tours = int(sys.argv[1])
    variantes = [a.split("=", 1) for a in sys.argv[2:]]
    lignes = {nom: [] for nom, _ in variantes}
    print("#", " ".join(("ligne", "nom", "tour") + CHAMPS))
    for tour in range(tours):
        decalage = tour % len(variantes)
        for nom, programme in variantes[decalage:] + variantes[:decalage]:
            v = mesurer(programme)
            lignes[nom].append(v)
            print("ligne", nom, tour, *v, flush=True)
    for nom, _ in variantes:
        medianes = [statistics.median(col) for col in zip(*lignes[nom])]
        print("mediane", nom, *medianes)


main()
