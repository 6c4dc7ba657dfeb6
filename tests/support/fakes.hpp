// Test doubles for the clock, the timers, the sounds and the display.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sound/sons.hpp"
#include "systeme/horloge.hpp"
#include "systeme/planificateur.hpp"
#include "timekeeping/affichage.hpp"

namespace test {

// `secondes` is time passing, which moves both clocks; `saut` sets the wall
// clock forward or back alone, as a change of the system clock does. The
// clock that never jumps has an origin of its own, far from the epoch, so
// that a reading of one clock taken for the other shows.
class HorlogeFixe final : public systeme::Horloge {
public:
    static constexpr double ORIGINE_MONOTONE = 1'699'990'000.0;
    double maintenant() const override { return secondes + saut; }
    double monotone() const override { return secondes - ORIGINE_MONOTONE; }
    systeme::HeureLocale locale() const override {
        return heure_du_fuseau ? systeme::heure_locale(static_cast<long long>(std::floor(maintenant()))) : heure;
    }
    double secondes = 1'700'000'000.0;
    double saut = 0;
    systeme::HeureLocale heure{};
    // The local time read from the wall clock through the time zone in
    // force (TZ), in place of `heure`.
    bool heure_du_fuseau = false;
};

// Timers on a virtual time line; `avancer` moves it and runs what falls due,
// in order, moving the linked clock along.
class PlanificateurVirtuel final : public systeme::Planificateur {
public:
    explicit PlanificateurVirtuel(HorlogeFixe* horloge = nullptr) : horloge_(horloge) {}

    systeme::Job planifier(int delai_ms, std::function<void()> action) override {
        std::uint64_t id = ++suivant_;
        attente_.emplace(id, Entree{maintenant_ms_ + std::max(delai_ms, 0), delai_ms, std::move(action)});
        return systeme::Job{id};
    }
    void annuler(systeme::Job job) override { attente_.erase(job.id); }

    void avancer(std::int64_t ms) {
        std::int64_t fin = maintenant_ms_ + ms;
        for (;;) {
            auto it = std::min_element(attente_.begin(), attente_.end(), [](const auto& a, const auto& b) {
                return a.second.echeance < b.second.echeance ||
                       (a.second.echeance == b.second.echeance && a.first < b.first);
            });
            if (it == attente_.end() || it->second.echeance > fin) break;
            deplacer(it->second.echeance);
            auto action = std::move(it->second.action);
            attente_.erase(it);
            action();
        }
        deplacer(fin);
    }

    // Pending timers with the given delay.
    std::size_t en_attente(int delai_ms) const {
        return static_cast<std::size_t>(std::count_if(attente_.begin(), attente_.end(),
                                                      [&](const auto& e) { return e.second.delai == delai_ms; }));
    }
    std::size_t en_attente() const { return attente_.size(); }

private:
    struct Entree {
        std::int64_t echeance;
        int delai;
        std::function<void()> action;
    };
    void deplacer(std::int64_t t) {
        if (horloge_) horloge_->secondes += static_cast<double>(t - maintenant_ms_) / 1000.0;
        maintenant_ms_ = t;
    }

    HorlogeFixe* horloge_;
    std::int64_t maintenant_ms_ = 0;
    std::uint64_t suivant_ = 0;
    std::map<std::uint64_t, Entree> attente_;
};

// While `encore()` holds, moves the virtual timers on by 20 ms and lets
// `pause_ms` of real time pass, so that real children followed on those
// timers get on; at most `pas_max` steps. Gives whether `encore()` ended.
inline bool faire_tourner(PlanificateurVirtuel& p, const std::function<bool()>& encore, int pause_ms = 20,
                          int pas_max = 1500) {
    for (int i = 0; i < pas_max; ++i) {
        if (!encore()) return true;
        p.avancer(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    return !encore();
}

class SonsEnregistres final : public sound::Sons {
public:
    void joue_son(std::string_view nom) override { joues.emplace_back(nom); }
    std::vector<std::string> joues;
};

class AffichageMemoire final : public timekeeping::Affichage {
public:
    std::string texte() const override { return contenu; }
    void remplacer(std::string_view t) override { contenu = t; }
    void ecrire(Aspect a, std::string_view t) override {
        switch (a) {
        case Aspect::chrono: justify = "center"; break;
        case Aspect::alerte: justify = "center"; bg = "#FF4444"; fg = "white"; break;
        case Aspect::normal: justify = "right"; bg = "#DFFFE1"; fg = "black"; break;
        }
        contenu = t;
    }
    std::string contenu = "0";
    std::string justify = "right", bg = "#DFFFE1", fg = "black";
};

}  // namespace test
