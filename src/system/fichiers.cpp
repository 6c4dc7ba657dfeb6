#include "system/fichiers.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "system/descripteur.hpp"
#include "system/signaler.hpp"

namespace systeme {
namespace {

Echec raison(int erreur) { return Echec{std::strerror(erreur)}; }

Fait ecrire_sur_place(const std::string& chemin, std::string_view contenu) {
    Descripteur fd(::open(chemin.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) return raison(errno);
    Fait ecrit = ecrire_tout(fd.get(), contenu);
    if (!ecrit) return ecrit;
    return fd.fermer();
}

// A new file beside `chemin`, hidden and unique to this process, created
// for writing; none, with errno set, when none can be made there. O_EXCL makes
// the name unique: the first number free for this process is taken (one
// left by a crashed process of the same number is simply passed over).
Descripteur creer_temporaire(const std::string& chemin, std::string& temporaire) {
    const std::filesystem::path p(chemin);
    Descripteur fd;
    for (int numero = 1; numero <= 100 && !fd; ++numero) {
        std::string base =
            "." + p.filename().string() + "." + std::to_string(::getpid()) + "." + std::to_string(numero);
        temporaire = (p.parent_path() / base).string();
        fd = Descripteur(::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd && errno != EEXIST) break;
    }
    return fd;
}

// "<pid>.<n>" with both parts in decimal digits: the pid, or 0.
pid_t pid_du_temporaire(std::string_view suite) {
    size_t point = suite.find('.');
    if (point == 0 || point == std::string_view::npos || point + 1 == suite.size()) return 0;
    auto chiffres = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!chiffres(suite.substr(0, point)) || !chiffres(suite.substr(point + 1)) || point > 9) return 0;
    return static_cast<pid_t>(std::stol(std::string(suite.substr(0, point))));
}

// Removes the fresh files that a save cut short by a crash left beside
// `chemin` (".name.<pid>.<n>"): ours only, and only once their process is gone.
void retirer_temporaires_abandonnes(const std::string& chemin) {
    const std::filesystem::path p(chemin);
    const std::string prefixe = "." + p.filename().string() + ".";
    const std::filesystem::path dossier = p.parent_path().empty() ? "." : p.parent_path();
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        std::string_view nom = e->d_name;
        if (nom.substr(0, prefixe.size()) != prefixe) continue;
        pid_t pid = pid_du_temporaire(nom.substr(prefixe.size()));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

}  // namespace

std::string lien_refuse() { return std::strerror(EACCES); }

Resultat<std::string> suivre_nos_liens(const std::string& chemin) {
    std::filesystem::path p = chemin;
    for (int saut = 0; saut < 40; ++saut) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
        if (st.st_uid != ::geteuid()) return Echec{lien_refuse()};
        std::error_code ec;
        std::filesystem::path vers = std::filesystem::read_symlink(p, ec);
        if (ec) return raison(ec.value());
        p = vers.is_absolute() ? vers : p.parent_path() / vers;
    }
    return raison(ELOOP);
}

Resultat<std::string> creer_dossier_prive(const std::string& base, std::string_view sous_dossiers) {
    // One folder: our links followed, made when missing, a folder in the end.
    auto un_dossier = [](const std::string& chemin) -> Resultat<std::string> {
        Resultat<std::string> dossier = suivre_nos_liens(chemin);
        if (!dossier) return dossier;
        if (::mkdir(dossier->c_str(), 0700) != 0 && errno != EEXIST) return raison(errno);
        struct stat st {};
        if (::lstat(dossier->c_str(), &st) != 0) return raison(errno);
        if (!S_ISDIR(st.st_mode)) return raison(ENOTDIR);  // a link put there meanwhile is not taken
        return dossier;
    };
    Resultat<std::string> dossier = un_dossier(base);
    if (!dossier) return dossier;
    for (const auto& partie : std::filesystem::path(sous_dossiers)) {
        if (!partie.has_filename() || partie == "." || partie == "..") continue;
        dossier = un_dossier((std::filesystem::path(*dossier) / partie).string());
        if (!dossier) return dossier;
    }
    struct stat st {};
    if (::stat(dossier->c_str(), &st) != 0) return raison(errno);
    if (st.st_uid != ::geteuid()) return raison(EACCES);
    return dossier;
}

Fait ecrire_tout(int fd, std::string_view texte) {
    while (!texte.empty()) {
        ssize_t n = ::write(fd, texte.data(), texte.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return raison(errno);
        }
        texte.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

std::optional<std::string> lire_fichier(const std::string& chemin, std::size_t taille_max) {
    Resultat<std::string> cible = suivre_nos_liens(chemin);
    if (!cible) {
        if (cible.raison() == lien_refuse())
            signaler("Fichier d'état ignoré : " + chemin + " (lien d'un autre utilisateur, non suivi)");
        return std::nullopt;
    }
    // The end of the links is no link: one put there since is not followed.
    Descripteur fd(::open(cible->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!fd) return std::nullopt;
    std::optional<std::string> contenu;
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::string lu;
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(fd.get(), buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || static_cast<size_t>(n) > taille_max - lu.size()) break;
            if (n == 0) {
                contenu = std::move(lu);
                break;
            }
            lu.append(buf, static_cast<size_t>(n));
        }
    }
    return contenu;
}

Fait remplacer_fichier(const std::string& chemin, std::string_view contenu, Existant existant) {
    const bool respecte = existant == Existant::respecte;
    // Our own links are followed, so that they stay links; anyone else's
    // link is refused, wherever it stands.
    Resultat<std::string> lien = suivre_nos_liens(chemin);
    if (!lien) return Echec{lien.raison()};
    const std::string& cible = *lien;
    struct stat st {};
    const bool existe = ::lstat(cible.c_str(), &st) == 0;
    // A file made read-only stays as it is, even for root, who may write anything.
    if (existe && S_ISREG(st.st_mode)) {
        if ((st.st_mode & 0222) == 0) return raison(EACCES);
        if (::access(cible.c_str(), W_OK) != 0) return raison(errno);
    }

    retirer_temporaires_abandonnes(cible);
    std::string temporaire;
    Descripteur fd = creer_temporaire(cible, temporaire);
    // No new file can be made in that folder: the file itself may still be writable.
    if (!fd) return respecte && existe ? ecrire_sur_place(cible, contenu) : raison(errno);

    if (respecte && existe && S_ISREG(st.st_mode)) ::fchmod(fd.get(), st.st_mode & 07777);
    // The first failure is the one told; the fresh file goes either way.
    Fait fait = ecrire_tout(fd.get(), contenu);
    if (fait && ::fsync(fd.get()) != 0) fait = raison(errno);
    if (Fait ferme = fd.fermer(); !ferme && fait) fait = ferme;
    if (fait && ::rename(temporaire.c_str(), cible.c_str()) != 0) fait = raison(errno);
    if (!fait) ::unlink(temporaire.c_str());
    return fait;
}

}  // namespace systeme
