#!/bin/bash
# The start-up benchmark takes only well-formed samples, in equal numbers on
# its three sides: a few real rounds, then stand-in measuring tools that
# print what must be refused.
#   VORNICELLE_BIN, MESURE: the program and mesure_demarrage
set -uo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
echecs=0
echouer() { echo "ÉCHEC : $*"; echecs=$((echecs + 1)); }

# Three real rounds after one warm-up, in a fresh HOME where the program
# prints "Erreur icône : ..." on every run.
sortie=$(ECHAUFFEMENT=1 bash "$ici/demarrage.sh" --brut "$VORNICELLE_BIN" 3 2>&1)
statut=$?
echo "$sortie"
[ $statut -eq 0 ] || echouer "le banc réel a échoué ($statut)"
grep -q '^échantillons : 3 vornicelle, 3 wish, 3 wish_cache ' <<<"$sortie" || echouer "pas 3 échantillons de chaque côté"
grep -q '^journal du programme (hors mesures) : .*Erreur icône' <<<"$sortie" ||
  echouer "la sortie du programme n'est pas allée au journal"
n=$(grep -cE '^[1-3] (vornicelle|wish|wish_cache) [0-9]+\.[0-9]{2} [0-9]+\.[0-9]{2} [0-9]+ [0-9]+ [0-9]+ [0-9]+\.[0-9]{2}$' <<<"$sortie")
[ "$n" -eq 9 ] || echouer "$n lignes brutes bien formées au lieu de 9"
for cote in vornicelle wish wish_cache; do
  # Every median of a side is a positive number.
  grep -qE "^$cote +[0-9]+\.[0-9] +[0-9]+\.[0-9] +[1-9][0-9]*\.[0-9] +[0-9]+\.[0-9]{2} +[1-9][0-9]*\.[0-9] +[0-9]*[1-9][0-9]*\.[0-9]$" <<<"$sortie" ||
    echouer "médianes de $cote mal formées"
done
for titre in 'rapport par tour' 'rapport à wish_cache'; do
  grep -qE "^$titre \(médiane\) : CPU [0-9]+\.[0-9]{2} ; carte [0-9]+\.[0-9]{2} ; dessin [0-9]+\.[0-9]{2} ; écart de mémoire privée [-+][0-9]+\.[0-9]{2} Mo$" <<<"$sortie" ||
    echouer "« $titre » mal formé"
done
grep -qE '^CPU minimal \(ms\) : vornicelle [0-9]*[1-9][0-9]*\.[0-9] ; wish [0-9]*[1-9][0-9]*\.[0-9] ; wish_cache [0-9]*[1-9][0-9]*\.[0-9]$' <<<"$sortie" ||
  echouer "CPU minimaux mal formés"
grep -qE '^rapport des CPU minimaux : [0-9]+\.[0-9]{2} à wish ; [0-9]+\.[0-9]{2} à wish_cache$' <<<"$sortie" ||
  echouer "rapport des CPU minimaux mal formé"
# The program and wish_cache have each written their compose cache, unless
# run by root, to whom libX11 gives none.
if [ "$(id -u)" -ne 0 ]; then attendu='[1-9][0-9]*'; else attendu=0; fi
grep -qE "^caches de composition : vornicelle $attendu fichier\(s\), wish_cache $attendu fichier\(s\)$" <<<"$sortie" ||
  echouer "caches de composition : pas ce qu'on attend pour l'utilisateur $(id -un)"

# Stand-in measuring tools: each breaks the samples in one way, and the
# benchmark must refuse the run. $3 is the program measured ("wish" or ours);
# the wish_cache side is wish with XCOMPOSECACHE set.
faux=$(mktemp -d)
trap 'rm -rf "$faux"' EXIT
ligne='echo 120.50 140.25 17000 6000 9000 85.25'
declare -A cas=(
  [texte_en_plus]="echo 'Erreur icône : pas de fichier'; $ligne"
  [zero_texte]="echo 'Erreur icône : pas de fichier'"
  [nombre_mal_forme]="echo '120.5 140.25 17000 6000 9000 85.25'"
  [champ_manquant]="echo '120.50 140.25 17000 6000 9000'"
  [cpu_mal_forme]="echo '120.50 140.25 17000 6000 9000 85'"
  [wish_sans_mesure]="if [ \"\$3\" = wish ] && [ -z \"\${XCOMPOSECACHE:-}\" ]; then exit 1; fi; $ligne"
  [wish_cache_sans_mesure]="if [ -n \"\${XCOMPOSECACHE:-}\" ]; then exit 1; fi; $ligne"
  [wish_cache_texte]="if [ -n \"\${XCOMPOSECACHE:-}\" ]; then echo 'Erreur : cache'; fi; $ligne"
  [un_passage_perdu]="if [ \"\$3\" != wish ] && [ ! -e $faux/deja ]; then touch $faux/deja; exit 1; fi; $ligne"
)
for nom in "${!cas[@]}"; do
  printf '#!/bin/bash\n%s\n' "${cas[$nom]}" > "$faux/$nom"
  chmod +x "$faux/$nom"
  rm -f "$faux/deja"
  if MESURE="$faux/$nom" ECHAUFFEMENT=0 bash "$ici/demarrage.sh" "$VORNICELLE_BIN" 3 > "$faux/sortie" 2>&1; then
    cat "$faux/sortie"
    echouer "$nom : échantillons acceptés"
  elif ! grep -q '^ÉCHEC : ' "$faux/sortie"; then
    cat "$faux/sortie"
    echouer "$nom : refus sans explication"
  fi
done

[ $echecs -eq 0 ] && echo "banc de démarrage : tout est conforme"
exit $((echecs > 0))
