#include "tk/minuterie.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <sys/timerfd.h>
#include <unistd.h>

#include <tcl.h>

#include "systeme/signaler.hpp"

namespace tk {
namespace {

constexpr std::int64_t NS_PAR_S = 1'000'000'000;

std::int64_t maintenant_ns() {
    timespec t{};
    if (clock_gettime(CLOCK_BOOTTIME, &t) != 0 && clock_gettime(CLOCK_MONOTONIC, &t) != 0) return 0;
    return static_cast<std::int64_t>(t.tv_sec) * NS_PAR_S + t.tv_nsec;
}

}  // namespace

MinuterieTcl::MinuterieTcl() = default;

MinuterieTcl::~MinuterieTcl() {
    if (fd_ >= 0) {
        Tcl_DeleteFileHandler(fd_);
        ::close(fd_);
    }
    if (secours_) Tcl_DeleteTimerHandler(static_cast<Tcl_TimerToken>(secours_));
}

systeme::Job MinuterieTcl::planifier(int delai_ms, std::function<void()> action) {
    const std::uint64_t id = ++suivant_;
    const std::int64_t delai = delai_ms < 0 ? 0 : delai_ms;
    attente_.emplace(id, Attente{maintenant_ns() + delai * 1'000'000, std::move(action)});
    reprogrammer();
    return systeme::Job{id};
}

void MinuterieTcl::annuler(systeme::Job job) {
    // Already run or cancelled: nothing. The wake-up set for it may stay;
    // it finds nothing due and sets the next one.
    attente_.erase(job.id);
}

void MinuterieTcl::echoir() {
    const std::int64_t maintenant = maintenant_ns();
    std::vector<std::pair<std::int64_t, std::uint64_t>> dus;
    for (const auto& [id, a] : attente_)
        if (a.echeance_ns <= maintenant) dus.emplace_back(a.echeance_ns, id);
    std::sort(dus.begin(), dus.end());
    for (const auto& [echeance, id] : dus) {
        // Out of the map before it runs: the action may plan or cancel
        // timers, this one's followers among them.
        auto noeud = attente_.extract(id);
        if (noeud.empty()) continue;  // cancelled by one that ran before
        std::function<void()> action = std::move(noeud.mapped().action);
        try {
            action();
        } catch (const std::exception& e) {
            systeme::signaler(e.what());
        } catch (...) {
            systeme::signaler("unknown exception in a timer");
        }
    }
    reprogrammer();
}

void MinuterieTcl::reprogrammer() {
    if (!essaye_) {
        essaye_ = true;
        fd_ = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0) fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ >= 0) Tcl_CreateFileHandler(fd_, TCL_READABLE, pret, this);
    }
    std::int64_t attente_ns = 0;  // none
    if (!attente_.empty()) {
        const auto premier = std::min_element(attente_.begin(), attente_.end(), [](const auto& a, const auto& b) {
            return a.second.echeance_ns < b.second.echeance_ns;
        });
        // At least a nanosecond: a zero would disarm the timer.
        attente_ns = std::max<std::int64_t>(premier->second.echeance_ns - maintenant_ns(), 1);
    }
    if (fd_ >= 0) {
        itimerspec quand{};
        quand.it_value.tv_sec = static_cast<time_t>(attente_ns / NS_PAR_S);
        quand.it_value.tv_nsec = static_cast<long>(attente_ns % NS_PAR_S);
        if (timerfd_settime(fd_, 0, &quand, nullptr) == 0) return;
        // Refused (it cannot be, with these values): the stand-in from now on.
        systeme::signaler("timerfd_settime: " + std::string(std::strerror(errno)));
        Tcl_DeleteFileHandler(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    if (secours_) Tcl_DeleteTimerHandler(static_cast<Tcl_TimerToken>(secours_));
    secours_ = nullptr;
    if (attente_ns > 0)
        secours_ = Tcl_CreateTimerHandler(static_cast<int>(std::min<std::int64_t>((attente_ns + 999'999) / 1'000'000, 1 << 30)),
                                          expirer, this);
}

void MinuterieTcl::pret(void* cd, int) {
    auto* m = static_cast<MinuterieTcl*>(cd);
    std::uint64_t expirations;
    // Empties the descriptor; nothing to read (a wake-up moved meanwhile)
    // is no error.
    if (::read(m->fd_, &expirations, sizeof expirations) < 0 && errno != EAGAIN) systeme::signaler("timerfd read: " + std::string(std::strerror(errno)));
    m->echoir();
}

void MinuterieTcl::expirer(void* cd) {
    auto* m = static_cast<MinuterieTcl*>(cd);
    m->secours_ = nullptr;  // this one has run
    m->echoir();
}

}  // namespace tk
