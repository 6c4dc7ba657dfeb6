#!/bin/bash
# In a sticky folder anyone may write, "vornicelle_reveil.txt" and
# "minuteur.cfg" links that another user planted, leading to states that
# would arm the alarm and set the countdown, are not followed at start-up
# (one line each on standard error); the alarm's link is then refused for
# writing too, its target unchanged, and the window says the alarm is not
# saved. Giving the link to another user needs root: as an
# ordinary user the test is skipped (exit 77).
. "$(dirname "$0")/lib.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
[ "$(id -u)" -eq 0 ] || { echo "lien d'un autre utilisateur: il faut root, test sauté"; exit 77; }

taper() { tk ".ecran delete 0 end; .ecran insert 0 {$1}" >/dev/null; }
etiquette() { tk "set b [grid slaves . -row 7 -column $1]; \$b itemcget [lindex [\$b find all] end] -text"; }
CFG="$HOME/.config/vornicelle/minuteur.cfg"
mkdir -p "$(dirname "$CFG")"
h=$(( (10#$(date +%H) + 2) % 24 )); m=$(( 10#$(date +%M) ))

SECRET="$(mktemp /tmp/vornicelle-secret-XXXXXX)"
SECRET_CFG="$(mktemp /tmp/vornicelle-secret-XXXXXX)"
printf '1,%d,%d' "$h" "$m" >"$SECRET"
printf 42 >"$SECRET_CFG"
chmod 600 "$SECRET" "$SECRET_CFG"
chmod 1777 "$DOSSIER"
ln -s "$SECRET" "$DOSSIER/vornicelle_reveil.txt"
chown -h nobody "$DOSSIER/vornicelle_reveil.txt"
ln -s "$SECRET_CFG" "$CFG"
chown -h nobody "$CFG"
demarrer_app
[ "$(tk 'wm title .')" = "Vornicelle 26.2" ] || echouer "armé par le lien d'un autre: $(tk 'wm title .')"
[ "$(etiquette 2)" = "07.00" ] || echouer "étiquette du réveil: $(etiquette 2)"
[ "$(etiquette 1)" = "3.15" ] || echouer "durée prise au lien d'un autre: $(etiquette 1)"
attendu="vornicelle : Fichier d'état ignoré : vornicelle_reveil.txt (lien d'un autre utilisateur, non suivi)
vornicelle : Fichier d'état ignoré : $CFG (lien d'un autre utilisateur, non suivi)"
[ "$(cat "$DOSSIER/stderr.txt")" = "$attendu" ] || echouer "stderr: $(cat "$DOSSIER/stderr.txt")"
taper "$h.$m"
cliquer 7 2
[ "$(cat "$SECRET")" = "1,$h,$m" ] && [ "$(cat "$SECRET_CFG")" = 42 ] ||
    { rm -f "$SECRET" "$SECRET_CFG"; echouer "écrit à travers le lien"; }
rm -f "$SECRET" "$SECRET_CFG"
[ -L "$DOSSIER/vornicelle_reveil.txt" ] || echouer "le lien a été remplacé"
[ "$(grep 'Erreur alarme' "$DOSSIER/stdout.txt")" = "Erreur alarme système : Permission denied" ] ||
    echouer "stdout: $(cat "$DOSSIER/stdout.txt")"
[ "$(tk 'string match "*(non enregistr\u00e9)" [wm title .]')" = 1 ] || echouer "titre: $(tk 'wm title .')"
! grep -q '^at ' "$VORNICELLE_TEST_LOG" 2>/dev/null || echouer "job remis sans état enregistré"
cliquer 7 2  # disarm, so that closing asks nothing
fermer_app || echouer "statut de sortie $?"
echo "ok: liens d'un autre utilisateur ni lus au démarrage ni écrits"
