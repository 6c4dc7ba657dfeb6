#!/bin/bash
# In a sticky folder anyone may write, "vornicelle_reveil.txt" and
# "minuteur.cfg" links that another user planted, leading to states that
# would arm the alarm and set the countdown, are not followed at start-up
# (one line each on standard error); the alarm's link is then refused for
# writing too, its target unchanged, and the window says the alarm is not
# saved. The same for a ~/.config that is another user's link; and our own
# links to a copy of /dev/null stay links to a device. Giving the link to
# another user, and making a device, need root: as an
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

# Our own links to a copy of /dev/null (a way to keep no state): read as no
# state, silently; arming the alarm and starting a countdown leave the
# device a device, and the window says the alarm is not saved.
rm -f "$DOSSIER/vornicelle_reveil.txt" "$CFG" "$VORNICELLE_TEST_LOG"
mknod "$DOSSIER/nul" c 1 3
ln -s "$DOSSIER/nul" "$DOSSIER/vornicelle_reveil.txt"
ln -s "$DOSSIER/nul" "$CFG"
demarrer_app
[ "$(tk 'wm title .')" = "Vornicelle 26.2" ] || echouer "titre au démarrage (nul): $(tk 'wm title .')"
[ ! -s "$DOSSIER/stderr.txt" ] || echouer "stderr au démarrage (nul): $(cat "$DOSSIER/stderr.txt")"
taper "$h.$m"
cliquer 7 2
taper 30
cliquer 7 1
[ -c "$DOSSIER/nul" ] && [ -L "$DOSSIER/vornicelle_reveil.txt" ] && [ -L "$CFG" ] ||
    echouer "le périphérique ou un lien a été remplacé: $(ls -l "$DOSSIER/nul" "$DOSSIER/vornicelle_reveil.txt" "$CFG")"
[ "$(stat -c '%t,%T' "$DOSSIER/nul")" = "1,3" ] || echouer "périphérique changé: $(stat -c '%t,%T' "$DOSSIER/nul")"
[ "$(tk "string equal [wm title .] \"R\\u00e9veil \\u00e0 $(printf '%02d:%02d' "$h" "$m") (non enregistr\\u00e9)\"")" = 1 ] ||
    echouer "titre (nul): $(tk 'wm title .')"
[ "$(tk 'string match "\u23f3 00.\[23\]\[0-9\]" [.ecran get]')" = 1 ] || echouer "le décompte ne tourne pas: $(texte_ecran)"
attendu="vornicelle : Fichier d'état non remplacé : vornicelle_reveil.txt (pas un fichier ordinaire)
vornicelle : Fichier d'état non remplacé : $CFG (pas un fichier ordinaire)"
[ "$(cat "$DOSSIER/stderr.txt")" = "$attendu" ] || echouer "stderr (nul): $(cat "$DOSSIER/stderr.txt")"
[ "$(grep 'Erreur alarme' "$DOSSIER/stdout.txt")" = "Erreur alarme système : pas un fichier ordinaire" ] ||
    echouer "stdout (nul): $(cat "$DOSSIER/stdout.txt")"
! grep -q '^at ' "$VORNICELLE_TEST_LOG" 2>/dev/null || echouer "job remis sans état enregistré (nul)"
cliquer 7 2
fermer_app || echouer "statut de sortie $?"
[ -c "$DOSSIER/nul" ] || echouer "le périphérique a été remplacé au désarmement"
rm -f "$DOSSIER/vornicelle_reveil.txt" "$CFG" "$DOSSIER/nul"

# ~/.config itself is another user's link (HOME is a sticky folder), to
# their folder holding a duration: not read, not written, nothing made there.
rm -rf "$HOME/.config"
mkdir -p "$DOSSIER/leur/vornicelle"
printf 3 >"$DOSSIER/leur/vornicelle/minuteur.cfg"
chown -R nobody "$DOSSIER/leur"
ln -s "$DOSSIER/leur" "$HOME/.config"
chown -h nobody "$HOME/.config"
demarrer_app
[ "$(etiquette 1)" = "3.15" ] || echouer "durée prise sous le .config d'un autre: $(etiquette 1)"
[ "$(cat "$DOSSIER/stderr.txt")" = "vornicelle : Fichier d'état ignoré : $CFG (lien d'un autre utilisateur, non suivi)" ] ||
    echouer "stderr (.config): $(cat "$DOSSIER/stderr.txt")"
taper 30
cliquer 7 1
fermer_app || echouer "statut de sortie $?"
[ "$(cat "$DOSSIER/leur/vornicelle/minuteur.cfg")" = 3 ] || echouer "écrit sous le .config d'un autre"
[ "$(ls -A "$DOSSIER/leur/vornicelle")" = minuteur.cfg ] || echouer "fichiers en trop: $(ls -A "$DOSSIER/leur/vornicelle")"
echo "ok: liens d'un autre utilisateur ni lus au démarrage ni écrits, à tout pas du chemin; un périphérique reste un périphérique"
