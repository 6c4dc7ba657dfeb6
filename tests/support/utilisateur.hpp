// Runs test code as an ordinary user, so that file permissions apply even
// when the tests run as root.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test {

// Runs `fn` in a child process as an ordinary user (nobody, in no
// supplementary group, when we are root; ourselves otherwise); gives its
// exit code.
inline int en_utilisateur_ordinaire(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) {
        // Root's supplementary groups go too: nobody belongs to none of them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        _exit(fn());
    }
    int statut = 0;
    waitpid(pid, &statut, 0);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 200;
}

// Runs `fn` in a child process as we are; gives its exit code.
inline int dans_un_enfant(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int statut = 0;
    waitpid(pid, &statut, 0);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 200;
}

}  // namespace test
