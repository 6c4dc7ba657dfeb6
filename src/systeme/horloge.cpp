#include "systeme/horloge.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace systeme {

std::string deux_chiffres(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

std::string minutes_texte(double minutes) {
    char buf[400];  // DBL_MAX has 309 digits
    std::snprintf(buf, sizeof buf, "%02.0f", minutes + 0.0);
    return buf;
}

double HorlogeSysteme::maintenant() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double HorlogeSysteme::monotone() const {
    timespec t{};
    // CLOCK_BOOTTIME exists from Linux 2.6.39 on; steady_clock (the
    // monotonic clock, which stops during a suspend) in case it fails.
    if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long long HeureLocale::minutes_du_cadran() const {
    // Days from the civil date (proleptic Gregorian), after H. Hinnant's
    // days_from_civil.
    const long long a = annee - (mois <= 2 ? 1 : 0);
    const long long ere = (a >= 0 ? a : a - 399) / 400;
    const long long annee_ere = a - ere * 400;
    const long long jour_annee = (153 * (mois + (mois > 2 ? -3 : 9)) + 2) / 5 + jour - 1;
    const long long jour_ere = annee_ere * 365 + annee_ere / 4 - annee_ere / 100 + jour_annee;
    const long long jours = ere * 146097 + jour_ere - 719468;
    return jours * 24 * 60 + heure * 60 + minute;
}

HeureLocale heure_locale(long long secondes) {
    const std::time_t t = static_cast<std::time_t>(secondes);
    std::tm tm{};
    localtime_r(&t, &tm);
    HeureLocale h;
    h.heure = tm.tm_hour;
    h.minute = tm.tm_min;
    h.jour_semaine = (tm.tm_wday + 6) % 7;  // tm_wday counts from Sunday
    h.jour = tm.tm_mday;
    h.mois = tm.tm_mon + 1;
    h.annee = tm.tm_year + 1900;
    return h;
}

HeureLocale HorlogeSysteme::locale() const { return heure_locale(std::time(nullptr)); }

}  // namespace systeme
