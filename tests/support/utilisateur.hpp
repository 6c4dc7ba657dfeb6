// Runs test code as an ordinary user, so that file permissions apply even
// when the tests run as root.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test {

// Runs `fn` in a child process as an ordinary user (nobody when we are
// root); gives its exit code.
inline int en_utilisateur_ordinaire(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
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
