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

HeureLocale HorlogeSysteme::locale() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    HeureLocale h;
    h.heure = tm.tm_hour;
    h.minute = tm.tm_min;
    h.jour_semaine = (tm.tm_wday + 6) % 7;  // tm_wday counts from Sunday
    h.jour = tm.tm_mday;
    h.mois = tm.tm_mon + 1;
    return h;
}

}  // namespace systeme
