/*
 * Gives each test its own Tk session, torn down after the root window is destroyed, and helpers
 * that run Tcl commands, process events and send mouse clicks and key presses through event
 * generate.
 */
#include "tk_fixture.hpp"

#include <sstream>

namespace test {

void TkTest::SetUp() {
    session_ = std::make_unique<tk::Session>("vornicelle");
    interp_ = &session_->interp();
    // interp_ is set first; a failed session stops the test here with the session's error.
    ASSERT_TRUE(session_->ok()) << session_->erreur();
}

void TkTest::TearDown() {
    if (session_) {
        if (session_->ok() && interp_->existe(".")) {
            EXPECT_TRUE(interp_->appeler({"destroy", "."}));
        }
        // Events left by the destroy are handled before the session goes.
        session_->traiter_en_attente();
        interp_ = nullptr;
        session_.reset();
    }
}

std::string TkTest::tcl(std::initializer_list<tk::Mot> mots) {
    tk::Resultat r = interp_->appeler(mots);
    EXPECT_TRUE(r.ok()) << r.raison();
    return tk::texte(r);
}

void TkTest::update() {
    EXPECT_TRUE(interp_->appeler({"update"}));
    session_->traiter_en_attente();
}

std::string TkTest::cellule(int row, int column) {
    tk::Resultat r = interp_->appeler({"grid", "slaves", ".", "-row", row, "-column", column});
    // An empty cell or a failed call gives "".
    return r.valeur_ou("");
}

std::string TkTest::grid_info(const std::string& w, const std::string& option) {
    tk::Resultat info = interp_->appeler({"grid", "info", w});
    EXPECT_TRUE(info.ok()) << info.raison();
    tk::Resultat v = interp_->appeler({"dict", "get", tk::texte(info), option});
    // "?" when grid info lacks the option or the call fails.
    return v.valeur_ou("?");
}

void TkTest::clic(const std::string& w, int x, int y) {
    update();
    tcl({"event", "generate", w, "<ButtonPress-1>", "-x", x, "-y", y});
    // The press may have destroyed its own button (the rebuilt ones do).
    if (interp_->existe(w)) tcl({"event", "generate", w, "<ButtonRelease-1>", "-x", x, "-y", y});
    update();
}

std::vector<std::string> TkTest::items(const std::string& c) {
    std::istringstream in(tcl({c, "find", "all"}));
    std::vector<std::string> v;
    for (std::string x; in >> x;) v.push_back(x);
    return v;
}

void TkTest::touche(const std::string& keysym, int state) {
    update();
    tk::Resultat focus = interp_->appeler({"focus"});
    // With nothing focused the event goes to the root window ".".
    std::string cible = focus && !focus->empty() ? *focus : ".";
    tcl({"event", "generate", cible, "<KeyPress>", "-keysym", keysym, "-state", state});
    update();
}

}  // namespace test
