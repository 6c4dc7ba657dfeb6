// "Done, or why not": the one way the program's functions report a failure.
// A Resultat<T> holds either the value asked for or the reason it could not
// be had, as a message fit to show; Resultat<void> is "done" or the reason.
// A function whose "nothing" is an ordinary answer (a setting not made, a
// file not there yet) gives a std::optional instead: that is no failure.
//
//     Resultat<int> lire(...) {
//         if (...) return Echec{"Permission denied"};
//         return 42;
//     }
//     if (auto r = lire(...)) use(*r); else signaler(r.raison());
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace systeme {

// Why something could not be done; becomes any Resultat.
struct Echec {
    std::string raison;
};

template <class T>
class [[nodiscard]] Resultat {
public:
    Resultat(T valeur) : v_(std::in_place_index<0>, std::move(valeur)) {}
    Resultat(Echec echec) : v_(std::in_place_index<1>, std::move(echec)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& valeur() const& {
        assert(ok());
        return std::get<0>(v_);
    }
    T& valeur() & {
        assert(ok());
        return std::get<0>(v_);
    }
    T&& valeur() && {
        assert(ok());
        return std::get<0>(std::move(v_));
    }
    const T& operator*() const& { return valeur(); }
    T& operator*() & { return valeur(); }
    T&& operator*() && { return std::move(*this).valeur(); }
    const T* operator->() const { return &valeur(); }
    T* operator->() { return &valeur(); }

    // The reason of the failure; empty when done.
    const std::string& raison() const { return ok() ? vide() : std::get<1>(v_).raison; }

    // The value, or `autre` when it failed.
    T valeur_ou(T autre) const& { return ok() ? std::get<0>(v_) : std::move(autre); }

private:
    static const std::string& vide() {
        static const std::string rien;
        return rien;
    }
    std::variant<T, Echec> v_;
};

template <>
class [[nodiscard]] Resultat<void> {
public:
    // Done.
    Resultat() = default;
    Resultat(Echec echec) : raison_(std::move(echec.raison)) {}

    bool ok() const { return !raison_; }
    explicit operator bool() const { return ok(); }
    // The reason of the failure; empty when done.
    const std::string& raison() const { return raison_ ? *raison_ : vide(); }

private:
    static const std::string& vide() {
        static const std::string rien;
        return rien;
    }
    std::optional<std::string> raison_;
};

// "Done", for functions that have nothing more to give.
using Fait = Resultat<void>;

}  // namespace systeme
