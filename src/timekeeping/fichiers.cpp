/*
 * Small files are read and written here with POSIX calls, and failures come back as strerror text.
 * remplacer_fichier writes into a fresh hidden file beside the target, flushes and closes it, then
 * renames it over the target. On any failure the fresh file is unlinked. With Existant::respecte,
 * links are written through in place, unwritable regular files are refused and permission bits are
 * carried over. lire_fichier accepts only regular files and reads them in 4096-byte chunks, up to
 * taille_max.
 */
#include "timekeeping/fichiers.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace temps {
namespace {

std::string raison(int erreur) { return std::strerror(erreur); }

std::optional<std::string> ecrire_sur_place(const std::string& chemin, std::string_view contenu) {
    int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return raison(errno);
    bool ok = ecrire_tout(fd, contenu);
    // errno is captured before close, which may overwrite it; a close failure replaces the reason
    // only when the write itself succeeded.
    int erreur = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        erreur = errno;
    }
    if (!ok) return raison(erreur);
    return std::nullopt;
}

// A new file beside `chemin`, hidden and unique to this process, created
// for writing; -1 with errno set when none can be made there.
int creer_temporaire(const std::string& chemin, std::string& temporaire) {
    // The static counter keeps names unique within the process, and the pid keeps them apart
    // across processes. For example "/d/minuteur.cfg" in pid 42 first gives
    // "/d/.minuteur.cfg.42.1". Only EEXIST leads to another try, up to 100 tries.
    static unsigned long compteur = 0;
    const std::filesystem::path p(chemin);
    int fd = -1;
    for (int essai = 0; essai < 100 && fd < 0; ++essai) {
        std::string base =
            "." + p.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(++compteur);
        temporaire = (p.parent_path() / base).string();
        fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

}  // namespace

bool ecrire_tout(int fd, std::string_view texte) {
    while (!texte.empty()) {
        ssize_t n = ::write(fd, texte.data(), texte.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A partial write drops only the bytes written, and the loop sends the rest.
        texte.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::optional<std::string> lire_fichier(const std::string& chemin, std::size_t taille_max) {
    int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> contenu;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string lu;
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            // lu.size() never exceeds taille_max, so the subtraction cannot wrap. With taille_max
            // 10, lu at 8 and n at 3, 3 > 2 breaks and the result stays empty.
            if (n < 0 || static_cast<size_t>(n) > taille_max - lu.size()) break;
            if (n == 0) {
                contenu = std::move(lu);
                break;
            }
            lu.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return contenu;
}

std::optional<std::string> remplacer_fichier(const std::string& chemin, std::string_view contenu, Existant existant) {
    const bool respecte = existant == Existant::respecte;
    struct stat st {};
    // lstat sees the link itself rather than its target; with remplace nothing is inspected.
    const bool existe = respecte && ::lstat(chemin.c_str(), &st) == 0;
    // Written through, so that the link goes on pointing where it did.
    if (existe && S_ISLNK(st.st_mode)) return ecrire_sur_place(chemin, contenu);
    // Left as it is, as it would be by a write in place.
    if (existe && S_ISREG(st.st_mode) && ::access(chemin.c_str(), W_OK) != 0) return raison(errno);

    std::string temporaire;
    int fd = creer_temporaire(chemin, temporaire);
    // No new file can be made in that folder: the file itself may still be writable.
    if (fd < 0) return respecte ? ecrire_sur_place(chemin, contenu) : raison(errno);

    if (existe && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    bool ok = ecrire_tout(fd, contenu) && ::fsync(fd) == 0;
    int erreur = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        erreur = errno;
    }
    // The rename comes only after fsync and close succeed, so the target never holds partial
    // content.
    if (ok && ::rename(temporaire.c_str(), chemin.c_str()) != 0) {
        ok = false;
        erreur = errno;
    }
    if (!ok) {
        ::unlink(temporaire.c_str());
        return raison(erreur);
    }
    return std::nullopt;
}

}  // namespace temps
