#include "systeme/fichiers.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>

#include "systeme/descripteur.hpp"
#include "systeme/signaler.hpp"

namespace systeme {
namespace {

Echec raison(int erreur) { return Echec{std::strerror(erreur)}; }

constexpr int MAX_LIENS = 40;  // as the kernel's own walk
constexpr const char* PAS_ORDINAIRE = "pas un fichier ordinaire";
constexpr const char* PLUSIEURS_NOMS = "fichier à plusieurs noms (liens physiques)";

// The parts of a path, in order, without the empty ones and ".".
std::deque<std::string> parties(std::string_view chemin) {
    std::deque<std::string> r;
    while (!chemin.empty()) {
        size_t fin = std::min(chemin.find('/'), chemin.size());
        std::string_view partie = chemin.substr(0, fin);
        if (!partie.empty() && partie != ".") r.emplace_back(partie);
        chemin.remove_prefix(std::min(fin + 1, chemin.size()));
    }
    return r;
}

// Where a walk ends: the folder that holds the last part, and that part,
// with what stands there (none when nothing does).
struct Lieu {
    Descripteur dossier;   // O_PATH
    std::string nom;
    Descripteur entree;    // O_PATH, never one of our links
    struct stat st {};     // the entry's, when there is one
    std::string resolu;    // the path down to `dossier`, our links resolved
};

// What a link says, read from the link itself.
Resultat<std::string> lire_lien(int fd) {
    std::string vers(PATH_MAX, '\0');
    ssize_t n = ::readlinkat(fd, "", vers.data(), vers.size());
    if (n < 0) return raison(errno);
    if (static_cast<size_t>(n) >= vers.size()) return raison(ENAMETOOLONG);
    vers.resize(static_cast<size_t>(n));
    return vers;
}

// Walks `lieu` by the rule. Every part but the last is a folder, entered
// (and made first, when missing and `dossiers` says so); the last part is
// given as it stands, or entered too when `jusquau_bout` (the folder then
// given is the last one, with an empty name).
Resultat<Lieu> parcourir(const Emplacement& lieu, Dossiers dossiers, bool jusquau_bout) {
    Lieu l;
    l.resolu = lieu.depart;
    l.dossier = Descripteur(
        ::open(lieu.depart.empty() ? "." : lieu.depart.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!l.dossier) return raison(errno);
    std::deque<std::string> reste = parties(lieu.chemin);
    if (reste.empty()) return raison(EINVAL);
    int liens = 0;
    while (!reste.empty()) {
        std::string nom = std::move(reste.front());
        reste.pop_front();
        const bool dernier = reste.empty() && !jusquau_bout;
        Descripteur e(::openat(l.dossier.get(), nom.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!e && errno == ENOENT && !dernier && dossiers == Dossiers::crees && nom != "..") {
            if (::mkdirat(l.dossier.get(), nom.c_str(), 0700) != 0 && errno != EEXIST) return raison(errno);
            e = Descripteur(::openat(l.dossier.get(), nom.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        }
        if (!e && errno == ENOENT && dernier) {
            l.nom = std::move(nom);
            return l;
        }
        if (!e) return raison(errno);
        struct stat st {};
        if (::fstat(e.get(), &st) != 0) return raison(errno);
        if (S_ISLNK(st.st_mode)) {
            if (st.st_uid != ::geteuid()) return Echec{lien_refuse()};
            if (++liens > MAX_LIENS) return raison(ELOOP);
            Resultat<std::string> vers = lire_lien(e.get());
            if (!vers) return Echec{vers.raison()};
            if (vers->empty()) return raison(ENOENT);
            std::deque<std::string> suite = parties(*vers);
            reste.insert(reste.begin(), suite.begin(), suite.end());
            if (vers->front() == '/') {
                l.dossier = Descripteur(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!l.dossier) return raison(errno);
                l.resolu = "/";
            }
            // A link to "/" or "." at the end: the folder reached is the end.
            if (reste.empty() && dernier) return raison(EISDIR);
            continue;
        }
        if (dernier) {
            l.nom = std::move(nom);
            l.entree = std::move(e);
            l.st = st;
            return l;
        }
        if (!S_ISDIR(st.st_mode)) return raison(ENOTDIR);
        l.dossier = std::move(e);
        l.resolu = l.resolu.empty() ? nom : l.resolu == "/" ? "/" + nom : l.resolu + "/" + nom;
    }
    return l;
}

// A plain file of another user than us and root.
bool a_un_autre(const struct stat& st) { return st.st_uid != ::geteuid() && st.st_uid != 0; }

bool meme_fichier(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Writes the whole of `texte` at `position`, going on after an interrupted call.
Fait ecrire_tout_a(int fd, std::string_view texte, off_t position) {
    while (!texte.empty()) {
        ssize_t n = ::pwrite(fd, texte.data(), texte.size(), position);
        if (n < 0) {
            if (errno == EINTR) continue;
            return raison(errno);
        }
        texte.remove_prefix(static_cast<size_t>(n));
        position += n;
    }
    return {};
}

// The file itself is written: never emptied, lengthened with blanks first
// when the new content is longer, then the new content and blanks to its
// end over the old, in one write within the first page (which the kernel
// copies whole or not at all). The readers trim those blanks. A file with
// other names (hard links) is left alone: written in place, it would change
// under all of them, in folders we may have no right to write.
Fait ecrire_sur_place(const Emplacement& lieu, const Lieu& l, std::string_view contenu) {
    Descripteur fd(::openat(l.dossier.get(), l.nom.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) return raison(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return raison(errno);
    if (!S_ISREG(st.st_mode) || !meme_fichier(st, l.st)) return Echec{PAS_ORDINAIRE};
    if (st.st_nlink > 1) {
        signaler("Fichier d'état non remplacé : " + lieu.texte() + " (" + PLUSIEURS_NOMS + ")");
        return Echec{PLUSIEURS_NOMS};
    }
    const size_t ancienne = static_cast<size_t>(st.st_size);
    const size_t longueur = std::max(ancienne, contenu.size());
    // Beyond a page, or beyond the size limit set on us, the one write could
    // be cut: better nothing than a part.
    if (longueur > static_cast<size_t>(::sysconf(_SC_PAGESIZE))) return raison(EFBIG);
    if (rlimit r{}; ::getrlimit(RLIMIT_FSIZE, &r) == 0 && r.rlim_cur != RLIM_INFINITY && r.rlim_cur < longueur)
        return raison(EFBIG);
    if (longueur > ancienne) {
        Fait allonge = ecrire_tout_a(fd.get(), std::string(longueur - ancienne, ' '), static_cast<off_t>(ancienne));
        if (!allonge) return allonge;
        if (::fsync(fd.get()) != 0) return raison(errno);
    }
    std::string tout(contenu);
    tout.resize(longueur, ' ');
    Fait ecrit = ecrire_tout_a(fd.get(), tout, 0);
    if (ecrit && ::fsync(fd.get()) != 0) ecrit = raison(errno);
    if (!ecrit) return ecrit;
    return fd.fermer();
}

// A new file beside `nom`, hidden and unique to this process, created for
// writing; none, with errno set, when none can be made there. O_EXCL makes
// the name unique: the first number free for this process is taken (one
// left by a crashed process of the same number is simply passed over).
Descripteur creer_temporaire(int dossier, const std::string& nom, std::string& temporaire) {
    Descripteur fd;
    for (int numero = 1; numero <= 100 && !fd; ++numero) {
        temporaire = "." + nom + "." + std::to_string(::getpid()) + "." + std::to_string(numero);
        fd = Descripteur(
            ::openat(dossier, temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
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
// `nom` (".name.<pid>.<n>"): ours only, and only once their process is gone.
void retirer_temporaires_abandonnes(int dossier, const std::string& nom) {
    const std::string prefixe = "." + nom + ".";
    int lisible = ::openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lisible < 0) return;
    DIR* d = ::fdopendir(lisible);
    if (!d) {
        ::close(lisible);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n.substr(0, prefixe.size()) != prefixe) continue;
        pid_t pid = pid_du_temporaire(n.substr(prefixe.size()));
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

std::optional<std::string> dossier_personnel() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::nullopt;
}

Emplacement::Emplacement(const std::string& entier) {
    const std::filesystem::path p(entier);
    depart = p.parent_path().string();
    chemin = p.filename().string();
}

std::string Emplacement::texte() const {
    if (depart.empty()) return chemin;
    return depart.back() == '/' ? depart + chemin : depart + "/" + chemin;
}

std::string lien_refuse() { return std::strerror(EACCES); }

Resultat<std::string> creer_dossier_prive(const Emplacement& lieu) {
    Resultat<Lieu> l = parcourir(lieu, Dossiers::crees, true);
    if (!l) return Echec{l.raison()};
    struct stat st {};
    if (::fstat(l->dossier.get(), &st) != 0) return raison(errno);
    if (st.st_uid != ::geteuid()) return raison(EACCES);
    return std::move(l->resolu);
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

std::optional<std::string> lire_fichier(const Emplacement& lieu, std::size_t taille_max) {
    auto ignore = [&](const std::string& pourquoi) -> std::optional<std::string> {
        signaler("Fichier d'état ignoré : " + lieu.texte() + " (" + pourquoi + ")");
        return std::nullopt;
    };
    Resultat<Lieu> l = parcourir(lieu, Dossiers::existants, false);
    if (!l) {
        if (l.raison() == lien_refuse()) return ignore("lien d'un autre utilisateur, non suivi");
        return std::nullopt;
    }
    // Missing, or no plain file: a state not saved yet. Nothing else is
    // opened, not even without blocking (a device may do something when opened).
    if (!l->entree || !S_ISREG(l->st.st_mode)) return std::nullopt;
    if (a_un_autre(l->st)) return ignore("fichier d'un autre utilisateur, non lu");
    if (static_cast<std::uintmax_t>(l->st.st_size) > taille_max)
        return ignore("plus de " + std::to_string(taille_max) + " octets, non lu");
    Descripteur fd(::openat(l->dossier.get(), l->nom.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!fd) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !meme_fichier(st, l->st)) return std::nullopt;
    // It may grow while it is read: never more than the limit is kept.
    std::string lu;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (static_cast<size_t>(n) > taille_max - lu.size())
            return ignore("plus de " + std::to_string(taille_max) + " octets, non lu");
        if (n == 0) return lu;
        lu.append(buf, static_cast<size_t>(n));
    }
}

Fait remplacer_fichier(const Emplacement& lieu, std::string_view contenu, Existant existant, Dossiers dossiers) {
    const bool respecte = existant == Existant::respecte;
    Resultat<Lieu> parcouru = parcourir(lieu, dossiers, false);
    if (!parcouru) return Echec{parcouru.raison()};
    const Lieu& l = *parcouru;
    const bool existe = static_cast<bool>(l.entree);
    if (existe) {
        const struct stat& st = l.st;
        if (!S_ISREG(st.st_mode)) {
            signaler("Fichier d'état non remplacé : " + lieu.texte() + " (" + PAS_ORDINAIRE + ")");
            return S_ISDIR(st.st_mode) ? raison(EISDIR) : Echec{PAS_ORDINAIRE};
        }
        if (a_un_autre(st)) return Echec{lien_refuse()};
        // A file made read-only stays as it is, even for root, who may write anything.
        if ((st.st_mode & 0222) == 0) return raison(EACCES);
        if (::faccessat(l.dossier.get(), l.nom.c_str(), W_OK, 0) != 0) return raison(errno);
    }

    retirer_temporaires_abandonnes(l.dossier.get(), l.nom);
    std::string temporaire;
    Descripteur fd = creer_temporaire(l.dossier.get(), l.nom, temporaire);
    // No new file can be made in that folder: the file itself may still be writable.
    if (!fd) return respecte && existe ? ecrire_sur_place(lieu, l, contenu) : raison(errno);

    if (respecte && existe) ::fchmod(fd.get(), l.st.st_mode & 07777);
    // The first failure is the one told; the fresh file goes either way.
    Fait fait = ecrire_tout(fd.get(), contenu);
    if (fait && ::fsync(fd.get()) != 0) fait = raison(errno);
    if (Fait ferme = fd.fermer(); !ferme && fait) fait = ferme;
    if (fait && ::renameat(l.dossier.get(), temporaire.c_str(), l.dossier.get(), l.nom.c_str()) != 0)
        fait = raison(errno);
    if (!fait) ::unlinkat(l.dossier.get(), temporaire.c_str(), 0);
    return fait;
}

}  // namespace systeme
