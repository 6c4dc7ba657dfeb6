# Runs the installed Orca with its debug file written line by line (Orca
# opens it with Python's default buffering, so that a test polling it would
# see a line only once 8 KiB more have come), and beside any other Orca of
# the same user (Orca refuses to start when it finds one, and --replace
# would end them all).
#
#   python3 orca_lignes.py DEBUG_FILE [orca options...]
import builtins
import runpy
import sys

journal = sys.argv[1]
_ouvrir = builtins.open


def ouvrir(fichier, mode="r", *args, **kwargs):
    if fichier == journal and "w" in mode and "b" not in mode:
        kwargs["buffering"] = 1
    return _ouvrir(fichier, mode, *args, **kwargs)


builtins.open = ouvrir
sys.argv = ["orca", "--debug-file", journal] + sys.argv[2:]
orca = runpy.run_path("/usr/bin/orca", run_name="orca_lignes")
# run_path gives a copy of the script's globals: the ones its functions
# read are main's own.
orca["main"].__globals__["otherOrcas"] = lambda: []
sys.exit(orca["main"]())
