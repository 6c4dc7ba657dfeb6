// On disk, for the tests: a scratch folder that goes away with its owner,
// and a whole file read in one call.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace test {

// A new empty folder "vornicelle-<nom>-XXXXXX" in the temporary folder,
// removed with all it holds when destroyed, even the folders a test made
// read-only.
class DossierTemporaire {
public:
    explicit DossierTemporaire(std::string_view nom) {
        std::string modele =
            (std::filesystem::temp_directory_path() / ("vornicelle-" + std::string(nom) + "-XXXXXX")).string();
        if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp: " + modele);
        chemin_ = modele;
    }
    ~DossierTemporaire() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(chemin_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& e : fs::recursive_directory_iterator(chemin_, ec))
            if (e.is_directory(ec) && !e.is_symlink(ec))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(chemin_, ec);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    operator const std::filesystem::path&() const { return chemin_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return chemin_ / p; }

private:
    std::filesystem::path chemin_;
};

// The whole of file `chemin`, byte for byte; `absent` when it cannot be
// read (it is missing, or a folder).
inline std::string lire(const std::filesystem::path& chemin, std::string_view absent = "") {
    std::ifstream in(chemin, std::ios::binary);
    if (!in) return std::string(absent);
    try {
        return std::string(std::istreambuf_iterator<char>(in), {});
    } catch (const std::exception&) {  // a failed read(2), which the buffer throws
        return std::string(absent);
    }
}

}  // namespace test
