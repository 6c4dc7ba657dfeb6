# The desktop's accessibility switch, for the scripts that run the program
# in a D-Bus session of their own where Debian's accessibility bus launcher
# runs: tests/e2e/test_lecteur_ecran.sh and bench/demarrage_acces.sh source
# this file.

# interrupteur_accessibilite true|false: sets org.a11y.Status IsEnabled on
# the launcher, trying again for up to 10 s while it does not answer yet;
# fails when it never does, and leaves the message to the caller.
interrupteur_accessibilite() {
  for _ in $(seq 1 100); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<$1>" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
