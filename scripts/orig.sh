#!/bin/bash
# The upstream tarball of the Debian source package (format 3.0 (quilt)),
# made from this repository: every file git knows of or would add (tracked
# or untracked but not ignored, as the work tree has them), less debian/,
# under vornicelle-VERSION/. Byte for byte the same from the same files:
# names in C order, owner root, the date of the latest debian/changelog entry,
# modes 0644 or 0755, a single-threaded xz.
#   scripts/orig.sh [FOLDER]
#     FOLDER  where the tarball goes (default: the folder above this tree,
#             where dpkg-buildpackage looks for it)
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
dossier=$(cd "${1:-$racine/..}" && pwd)
version=$(dpkg-parsechangelog -l "$racine/debian/changelog" -SVersion)
amont=${version%-*}
date=$(dpkg-parsechangelog -l "$racine/debian/changelog" -STimestamp)
archive="$dossier/vornicelle_$amont.orig.tar.xz"

cd "$racine"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do
        # A tracked file deleted from the work tree is not part of it.
        [ -e "$f" ] || [ -L "$f" ] || continue
        case "$f" in debian/*) continue ;; esac
        printf '%s\0' "$f"
    done | LC_ALL=C sort -z |
    LC_ALL=C tar --format=gnu --no-recursion --null --files-from=- \
        --owner=0 --group=0 --numeric-owner --mtime="@$date" --mode='u+rw,go=rX,a-st' \
        --transform="s|^|vornicelle-$amont/|" -cf - |
    xz -6 -T1 >"$archive.tmp"
mv "$archive.tmp" "$archive"
echo "$archive"
