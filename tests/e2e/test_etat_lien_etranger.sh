#!/bin/bash
# In a sticky folder anyone may write, a "vornicelle_reveil.txt" link that
# another user planted is refused, its target unchanged, and the window says
# the alarm is not saved. Giving the link to another user needs root: as an
# ordinary user the test is skipped (exit 77).
. "$(dirname "$0")/lib.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
[ "$(id -u)" -eq 0 ] || { echo "lien d'un autre utilisateur: il faut root, test sauté"; exit 77; }

taper() { tk ".ecran delete 0 end; .ecran insert 0 {$1}" >/dev/null; }

SECRET="$(mktemp /tmp/vornicelle-secret-XXXXXX)"
printf 'ne pas toucher' >"$SECRET"
chmod 600 "$SECRET"
chmod 1777 "$DOSSIER"
ln -s "$SECRET" "$DOSSIER/vornicelle_reveil.txt"
chown -h nobody "$DOSSIER/vornicelle_reveil.txt"
demarrer_app
h=$(( (10#$(date +%H) + 2) % 24 )); m=$(( 10#$(date +%M) ))
taper "$h.$m"
cliquer 7 2
[ "$(cat "$SECRET")" = "ne pas toucher" ] || { rm -f "$SECRET"; echouer "écrit à travers le lien"; }
rm -f "$SECRET"
[ -L "$DOSSIER/vornicelle_reveil.txt" ] || echouer "le lien a été remplacé"
[ "$(grep 'Erreur alarme' "$DOSSIER/stdout.txt")" = "Erreur alarme système : Permission denied" ] ||
    echouer "stdout: $(cat "$DOSSIER/stdout.txt")"
[ "$(tk 'string match "*(non enregistr\u00e9)" [wm title .]')" = 1 ] || echouer "titre: $(tk 'wm title .')"
! grep -q '^at ' "$VORNICELLE_TEST_LOG" 2>/dev/null || echouer "job remis sans état enregistré"
cliquer 7 2  # disarm, so that closing asks nothing
fermer_app || echouer "statut de sortie $?"
echo "ok: lien d'un autre utilisateur refusé"
