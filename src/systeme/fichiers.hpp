// Small state files kept between runs (the countdown's duration, the
// alarm's state) and the folders that hold them: written whole or not at
// all, read only when they are plain files, never through anything that
// another user could have put in the way. What they hold is their owners'
// affair.
//
// One rule for every path read or written here. A path starts from a folder
// taken as the system gives it (the user's folder, the working folder), and
// each step below it is taken as it stands, looked at before it is used and
// never reopened by name through anything unchecked:
//  - a symbolic link is followed only when the running user owns it (to its
//    end, which may not exist yet); anyone else's link is refused
//    ("Permission denied"), as Linux's protected_symlinks refuses it in a
//    sticky folder, and nothing beyond it is read, made or written;
//  - folders made on the way are made one at a time (mode 0700), by the
//    same rule;
//  - a plain file of another user (root's aside) is neither read nor
//    replaced;
//  - only a plain file is ever read or replaced: a folder, a named pipe, a
//    device or a socket at the end is left exactly as it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "systeme/resultat.hpp"

namespace systeme {

// No state file is ever this long: a longer one is not one.
inline constexpr std::size_t TAILLE_ETAT_MAX = 64 * 1024;

// The user's folder: $HOME when it is set and not empty, else the one of
// the running user's entry in the password database; nothing without either.
std::optional<std::string> dossier_personnel();

// Where a file or a folder is: `depart`, a folder taken as the system gives
// it ("" for the working folder), and `chemin` ("a/b/c"), the way down from
// it, walked by the rule above.
struct Emplacement {
    std::string depart;
    std::string chemin;

    Emplacement(std::string depart_, std::string chemin_)
        : depart(std::move(depart_)), chemin(std::move(chemin_)) {}
    // A path given whole: its folder is the start, its last part the way down.
    Emplacement(const std::string& entier);
    Emplacement(const char* entier) : Emplacement(std::string(entier)) {}

    // As told to the user: "depart/chemin", or `chemin` alone from the
    // working folder.
    std::string texte() const;
};

// Writes the whole of `texte` to `fd`, going on after an interrupted call.
// Fails at the first failed write, with the reason that write gave.
Fait ecrire_tout(int fd, std::string_view texte);

// The whole content of the plain file at `lieu`, opened without blocking;
// nothing (an ordinary answer: a state not saved yet) when it is missing,
// unreadable or anything but a plain file (a folder, a named pipe, a device).
// Also nothing, with one line on standard error ("vornicelle : Fichier
// d'état ignoré : " `lieu` " (" the reason ")"), when the rule refuses it
// ("lien d'un autre utilisateur, non suivi", "fichier d'un autre
// utilisateur, non lu") or when it is longer than `taille_max` bytes
// ("plus de <taille_max> octets, non lu"; nothing of it is read then).
std::optional<std::string> lire_fichier(const Emplacement& lieu, std::size_t taille_max = TAILLE_ETAT_MAX);

// What becomes of the plain file already at the path being replaced. Either
// way, a regular file that cannot be written or has no write permission bit
// at all (read-only, even for root) is left alone and refused.
enum class Existant {
    // The file keeps its permission bits; where no new file can be made in
    // the folder, the existing file itself is written in place (see
    // remplacer_fichier).
    respecte,
    // The new file has the default permission bits; where no new file can be
    // made in the folder, nothing is written.
    remplace,
};

// Whether the folders on the way may be made.
enum class Dossiers { existants, crees };

// Makes `contenu` the whole of the file at `lieu`: a fresh file in the same
// folder is written, flushed to disk and renamed over it, so that a crash
// or a full disk leaves either the old content or the new, never a part.
// Fresh files that an earlier save cut short by a crash left there
// (".name.<pid>.<n>", ours, their process gone) are removed first.
//
// In place (Existant::respecte, no new file can be made in the folder), the
// promise holds too: the file is never emptied; it is first lengthened with
// blanks when the new content is longer, then the new content, followed by
// blanks up to the file's length, is written over the old in one write of
// less than a page. The readers take blanks around a state for nothing, so
// a cut at any moment leaves the old state or the new. Where that cannot be
// promised (a file longer than a page, a size limit below the file's
// length), nothing is written. A file that has other names (more than one
// hard link) is never written in place: it is refused as below, with
// " (fichier à plusieurs noms (liens physiques))".
//
// Anything but a plain file or nothing at the end is refused, with one line
// on standard error ("vornicelle : Fichier d'état non remplacé : " `lieu`
// " (pas un fichier ordinaire)"). A failure gives its reason (strerror's
// text; "pas un fichier ordinaire"); no fresh file is left behind either way.
Fait remplacer_fichier(const Emplacement& lieu, std::string_view contenu, Existant existant = Existant::respecte,
                       Dossiers dossiers = Dossiers::existants);

// The reason the rule gives for anyone else's link or file ("Permission
// denied", in the language of the messages).
std::string lien_refuse();

// Makes the folder at `lieu`, each missing folder on the way made with mode
// 0700 by the rule, and gives its path with our own links resolved. The
// folder at the end must be ours. The reason of the first failure otherwise.
Resultat<std::string> creer_dossier_prive(const Emplacement& lieu);

}  // namespace systeme
