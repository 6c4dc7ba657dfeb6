// Small state files kept between runs (the countdown's duration, the
// alarm's state): written whole or not at all, read without blocking on
// anything that is not a plain file. What they hold is their owners' affair.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "system/resultat.hpp"

namespace systeme {

// Writes the whole of `texte` to `fd`, going on after an interrupted call.
// Fails at the first failed write, with the reason that write gave.
Fait ecrire_tout(int fd, std::string_view texte);

// The whole content of a regular file, opened without blocking; nothing (an
// ordinary answer: a state not saved yet) when it is missing, unreadable,
// not a regular file (a folder, a named pipe, a device) or longer than
// `taille_max` bytes. Links are read as they are written (see Existant):
// the running user's own are followed; one owned by anyone else is not, and
// the file then reads as missing, with one line told on standard error,
// "vornicelle : Fichier d'état ignoré : " `chemin` " (lien d'un autre
// utilisateur, non suivi)".
std::optional<std::string> lire_fichier(const std::string& chemin,
                                        std::size_t taille_max = std::numeric_limits<std::size_t>::max());

// What becomes of whatever already stands at the path being replaced.
// Either way, a symbolic link that the running user owns is followed (the
// file it leads to is replaced and the link stays a link), a link owned by
// anyone else is refused ("Permission denied"), and a regular file that
// cannot be written or has no write permission bit at all (read-only, even
// for root) is left alone and refused.
enum class Existant {
    // The file keeps its permission bits; where no new file can be made in
    // the folder, the existing file itself is written in place.
    respecte,
    // The new file has the default permission bits; where no new file can be
    // made in the folder, nothing is written.
    remplace,
};

// Makes `contenu` the whole of file `chemin`: a fresh file in the same
// folder is written, flushed to disk and renamed over it, so that a crash
// or a full disk leaves either the old content or the new, never a part.
// Fresh files that an earlier save cut short by a crash left there
// (".name.<pid>.<n>", ours, their process gone) are removed first.
// A failure gives its reason (strerror's text); no fresh file is left
// behind either way. The folder must exist.
Fait remplacer_fichier(const std::string& chemin, std::string_view contenu,
                       Existant existant = Existant::respecte);

// The path that reading or writing `chemin` reaches, one rule for both:
// symbolic links owned by the running user are followed to their end (which
// may not exist yet); a link owned by anyone else is refused, as Linux's
// protected_symlinks refuses it in a sticky folder. Gives that path, or the
// reason it cannot be reached (lien_refuse() for such a link).
Resultat<std::string> suivre_nos_liens(const std::string& chemin);

// The reason suivre_nos_liens gives for anyone else's link ("Permission
// denied", in the language of the messages).
std::string lien_refuse();

// Makes the folder `sous_dossiers` ("a/b") inside `base`, each missing
// folder, `base` included, made with mode 0700, and gives its path with our
// own links resolved. Every link met from `base` down is taken by the rule
// of suivre_nos_liens: anyone else's link is refused and nothing is made
// beyond it. The folder at the end must be ours. The reason of the first
// failure otherwise.
Resultat<std::string> creer_dossier_prive(const std::string& base, std::string_view sous_dossiers);

}  // namespace systeme
