// The small files the timekeeping features keep between runs (the
// countdown's duration, the alarm's state): written whole or not at all,
// read without blocking on anything that is not a plain file.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace temps {

// Writes the whole of `texte` to `fd`, going on after an interrupted call.
// False at the first failed write, with errno as that write left it.
bool ecrire_tout(int fd, std::string_view texte);

// The whole content of a regular file, opened without blocking; nothing
// when it is missing, unreadable, not a regular file (a folder, a named
// pipe, a device) or longer than `taille_max` bytes.
std::optional<std::string> lire_fichier(const std::string& chemin,
                                        std::size_t taille_max = std::numeric_limits<std::size_t>::max());

// What becomes of whatever already stands at the path being replaced.
enum class Existant {
    // Treated as writing in place would treat it: a symbolic link is written
    // through and goes on pointing where it did; a regular file we may not
    // write is left alone (the reason is given); a regular file keeps its
    // permission bits; where no new file can be made in the folder, the file
    // itself is written in place.
    respecte,
    // Replaced outright by a new regular file with the default permission
    // bits, whatever it was (a link is replaced, not followed); where no new
    // file can be made in the folder, nothing is written.
    remplace,
};

// Makes `contenu` the whole of file `chemin`: a fresh file in the same
// folder is written, flushed to disk and renamed over it, so that a crash
// or a full disk leaves either the old content or the new, never a part.
// Gives the reason of a failure (strerror's text), nothing on success; no
// fresh file is left behind either way. The folder must exist.
std::optional<std::string> remplacer_fichier(const std::string& chemin, std::string_view contenu,
                                             Existant existant = Existant::respecte);

}  // namespace temps
