# What a screen reader finds in the running program, through pyatspi (the
# library Orca itself uses), on the accessibility bus of the test's own
# session: the tree, names, roles, states and descriptions; the keys
# pressed through their action, and the text-changed events that carry the
# result; the focus events as Tab moves.
#
#   python3 lecteur_ecran.py
# Prints "ok: ..." lines; exits 1 at the first failure.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def echouer(message):
    print("ÉCHEC: " + message, file=sys.stderr)
    sys.exit(1)


def pomper(secondes, jusqua=lambda: False):
    """Runs the main loop, which receives the events, until `jusqua` holds."""
    fin = time.monotonic() + secondes
    contexte = GLib.MainContext.default()
    while time.monotonic() < fin:
        while contexte.iteration(False):
            pass
        if jusqua():
            return True
        time.sleep(0.02)
    return jusqua()


def application():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Vornicelle":
            return a
    return None


appli = None
pomper(15, lambda: application() is not None)
appli = application()
if appli is None:
    echouer("le programme n'est pas sur le bus d'accessibilité")
# One window, and beside it the notification by which the alerts reach the
# readers that predate announcements, hidden.
if appli.childCount != 2 or appli[1].getRole() != pyatspi.ROLE_NOTIFICATION:
    echouer(f"enfants de l'application : {[c.getRoleName() for c in appli]}")
if appli[1].getState().contains(pyatspi.STATE_SHOWING):
    echouer("la notification est montrée au démarrage")
fenetre = appli[0]
if fenetre.getRole() != pyatspi.ROLE_FRAME or not fenetre.name.startswith("Vornicelle "):
    echouer(f"fenêtre : rôle {fenetre.getRoleName()}, nom « {fenetre.name} »")
print(f"ok: l'application « {appli.name} » ({appli.toolkitName}), sa fenêtre « {fenetre.name} »")

enfants = {}
ordre = []
for c in fenetre:
    ordre.append(c.name)
    enfants[c.name] = c

ROLES = {pyatspi.ROLE_PUSH_BUTTON: "bouton", pyatspi.ROLE_TEXT: "texte",
         pyatspi.ROLE_RADIO_BUTTON: "radio", pyatspi.ROLE_LABEL: "étiquette",
         pyatspi.ROLE_TOGGLE_BUTTON: "bascule"}
# The controls in reading order, with their roles (the date line's text
# follows the clock: only its role is checked).
ATTENDUS = [("Écran", "texte"), ("Degrés", "radio"), ("Radians", "radio"), (None, "étiquette"),
            ("Ln", "bouton"), ("x²", "bouton"), ("Sin", "bouton"), ("C", "bouton"),
            ("log", "bouton"), ("√", "bouton"), ("Cos", "bouton"), ("π", "bouton"),
            ("Chronomètre", "bouton"), ("Minuterie 3.15", "bouton"), (None, "bascule"), ("Hasard", "bouton")] + \
           [(t, "bouton") for t in "789/456*123-0.=+"] + [("? vornicelle.example.org", "étiquette")]
trouves = [(c.name, ROLES.get(c.getRole(), c.getRoleName())) for c in fenetre]
if len(trouves) != len(ATTENDUS):
    echouer(f"{len(trouves)} contrôles au lieu de {len(ATTENDUS)} : {trouves}")
for (nom, role), (n, r) in zip(ATTENDUS, trouves):
    if r != role or (nom is not None and n != nom):
        echouer(f"« {n} » ({r}) au lieu de « {nom} » ({role}) ; arbre : {trouves}")
reveil = fenetre[14].name
if not reveil.startswith("Réveil "):
    echouer(f"bouton du réveil nommé « {reveil} »")
print(f"ok: {len(trouves)} contrôles dans l'ordre de lecture, nommés et de leur rôle")

# Each key's meaning in words, and the keyboard's key that does what it
# does, as its action's key binding; the buttons with a tooltip begin with
# its text, then say what they do.
TOUCHES = {"7": ("Sept", "KP_7"), "0": ("Zéro", "KP_0"), "-": ("Moins", "minus"), "+": ("Plus", "plus"),
           "*": ("Multiplier", "asterisk"), "/": ("Diviser", "slash"), "=": ("Égal", "Return"),
           ".": ("Virgule décimale", "period"), "C": ("Effacer", "Delete"), "Cos": ("Cosinus", ""),
           "Sin": ("Sinus", ""), "√": ("Racine carrée", ""), "x²": ("Carré", ""), "π": ("Pi", ""),
           "Ln": ("Logarithme népérien", ""), "log": ("Logarithme décimal", ""),
           "Hasard": ("Hasard 6 par défaut : ", ""), "Chronomètre": ("Chronomètre : ", ""),
           "Minuterie 3.15": ("Minuterie : ", ""), reveil: ("Réveil : arme", "")}
for nom, (d, raccourci) in TOUCHES.items():
    description = enfants[nom].description
    if not (description.startswith(d) if d.endswith((" : ", "arme")) else description == d):
        echouer(f"description de « {nom} » : « {description} » au lieu de « {d} »")
    if enfants[nom].queryAction().getKeyBinding(0) != raccourci:
        echouer(f"raccourci de « {nom} » : « {enfants[nom].queryAction().getKeyBinding(0)} » au lieu de « {raccourci} »")
print("ok: les touches décrites par leur sens, avec leur raccourci ; les infobulles suivies de l'aide")

# The two radio buttons are one group: each a member of it, with both.
for nom in ("Degrés", "Radians"):
    membres = [r for r in enfants[nom].getRelationSet() if r.getRelationType() == pyatspi.RELATION_MEMBER_OF]
    cibles = sorted(m.getTarget(i).name for m in membres for i in range(m.getNTargets()))
    if cibles != ["Degrés", "Radians"]:
        echouer(f"groupe de « {nom} » : {cibles}")
print("ok: Degrés et Radians, un groupe (member-of, l'un et l'autre)")


def etats(o):
    return o.getState()


def coche(nom):
    return etats(enfants[nom]).contains(pyatspi.STATE_CHECKED)


def coche_reveil():
    return etats(fenetre[14]).contains(pyatspi.STATE_CHECKED)


if not coche("Degrés") or coche("Radians"):
    echouer("Degrés devrait être coché, et lui seul")
ecran = enfants["Écran"]
texte = ecran.queryText()
if texte.getNSelections() != 0:
    echouer(f"l'écran dit {texte.getNSelections()} sélections")
if texte.getText(0, -1) != "0" or not etats(ecran).contains(pyatspi.STATE_EDITABLE):
    echouer(f"écran : « {texte.getText(0, -1)} », éditable : {etats(ecran).contains(pyatspi.STATE_EDITABLE)}")
if not etats(ecran).contains(pyatspi.STATE_FOCUSED):
    echouer("l'écran n'a pas le focus au démarrage")
for nom in ("7", "Hasard", "Degrés"):
    a = enfants[nom].queryAction()
    if a.nActions != 1 or a.getName(0) != "click":
        echouer(f"actions de « {nom} » : {[a.getName(i) for i in range(a.nActions)]}")
print("ok: Degrés coché, l'écran montre « 0 », éditable, avec le focus ; une action « click » par bouton")

evenements = []


def noter(e):
    evenements.append((e.type, e.source.name, e.detail1, e.detail2, e.any_data))


pyatspi.Registry.registerEventListener(noter, "object:text-changed", "object:state-changed",
                                       "object:property-change:accessible-name", "object:announcement", "window:activate",
                                       "object:text-caret-moved",
                                       "window:deactivate")
pomper(0.5)
for touche in ("7", "+", "5", "="):
    enfants[touche].queryAction().doAction(0)
    pomper(0.2)
if not pomper(5, lambda: texte.getText(0, -1) == "12"):
    echouer(f"7 + 5 = par leurs actions : l'écran montre « {texte.getText(0, -1)} »")
if not pomper(5, lambda: any(t == "object:text-changed:insert" and d == "12" for t, _, _, _, d in evenements)):
    echouer(f"aucun text-changed:insert portant « 12 » : {evenements}")
# The result is also announced as such: a screen reader takes a write into
# an edited field for the typing's echo, and does not say it.
if not pomper(5, lambda: any(t == "object:announcement" and n == "Écran" and d == "12"
                             for t, n, _, _, d in evenements)):
    echouer(f"aucune annonce « 12 » : {evenements}")
print("ok: 7 + 5 = pressés par leurs actions, l'écran montre 12, annoncé par text-changed:insert « 12 »"
      " et par une annonce")

# The display read as every reader asks for it: by character, word and
# line around an offset (Orca 43), and by string (Orca 48); written by a
# reader's EditableText, through the field's own rule.
editable = ecran.queryEditableText()


def journal_erreurs():
    """How many error sounds the fake player has recorded."""
    try:
        with open(os.environ["VORNICELLE_TEST_LOG"]) as f:
            return sum(" trim 0.1 0.1" in ligne for ligne in f)
    except FileNotFoundError:
        return 0


def ecrire(t):
    if not editable.setTextContents(t) or not pomper(5, lambda: texte.getText(0, -1) == t):
        echouer(f"setTextContents « {t} » : l'écran montre « {texte.getText(0, -1)} »")


ecrire("12+345")
LIMITES = [
    (texte.getTextAtOffset, 0, pyatspi.TEXT_BOUNDARY_WORD_START, ("12+", 0, 3)),
    (texte.getTextAtOffset, 6, pyatspi.TEXT_BOUNDARY_WORD_START, ("345", 3, 6)),
    (texte.getTextBeforeOffset, 4, pyatspi.TEXT_BOUNDARY_WORD_START, ("12+", 0, 3)),
    (texte.getTextAfterOffset, 1, pyatspi.TEXT_BOUNDARY_WORD_START, ("345", 3, 6)),
    (texte.getTextAtOffset, 2, pyatspi.TEXT_BOUNDARY_WORD_END, ("+345", 2, 6)),
    (texte.getTextAtOffset, 3, pyatspi.TEXT_BOUNDARY_LINE_START, ("12+345", 0, 6)),
    (texte.getTextAtOffset, 6, pyatspi.TEXT_BOUNDARY_LINE_START, ("12+345", 0, 6)),
    (texte.getTextAtOffset, 2, pyatspi.TEXT_BOUNDARY_CHAR, ("+", 2, 3)),
    (texte.getTextBeforeOffset, 6, pyatspi.TEXT_BOUNDARY_CHAR, ("5", 5, 6)),
    (texte.getTextAtOffset, 3, pyatspi.TEXT_BOUNDARY_SENTENCE_START, ("12+345", 0, 6)),
    (texte.getStringAtOffset, 4, pyatspi.TEXT_GRANULARITY_WORD, ("345", 3, 6)),
    (texte.getStringAtOffset, 2, pyatspi.TEXT_GRANULARITY_WORD, ("12", 0, 2)),
    (texte.getStringAtOffset, 1, pyatspi.TEXT_GRANULARITY_LINE, ("12+345", 0, 6)),
]
for appel, offset, limite, attendu in LIMITES:
    obtenu = tuple(appel(offset, limite))
    if obtenu != attendu:
        echouer(f"{appel.__name__}({offset}, {limite}) sur « 12+345 » : {obtenu} au lieu de {attendu}")
ecrire("π×2,5 é")
for appel, offset, limite, attendu in [
        (texte.getTextAtOffset, 1, pyatspi.TEXT_BOUNDARY_CHAR, ("×", 1, 2)),
        (texte.getTextAtOffset, 3, pyatspi.TEXT_BOUNDARY_WORD_START, ("2,5 ", 2, 6)),
        (texte.getTextAfterOffset, 3, pyatspi.TEXT_BOUNDARY_WORD_START, ("é", 6, 7))]:
    obtenu = tuple(appel(offset, limite))
    if obtenu != attendu:
        echouer(f"{appel.__name__}({offset}, {limite}) sur « π×2,5 é » : {obtenu} au lieu de {attendu}")
print(f"ok: l'écran lu par caractère, mot, phrase et ligne ({len(LIMITES) + 3} cas, ASCII et multioctet)")

# Run attributes: none beyond the defaults, and a clean answer past the end.
attributs, debut, fin = texte.getAttributes(2147483647)
if (debut, fin) != (7, 7):
    echouer(f"getAttributes(INT_MAX) : bornes {debut}, {fin} au lieu de 7, 7")
if "family-name:DejaVu Sans" not in texte.getDefaultAttributes():
    echouer(f"attributs par défaut : {texte.getDefaultAttributes()}")
# Odd questions from a reader leave the program standing, and silent (its
# stderr is checked at its close).
from gi.repository import Atspi  # noqa: E402
for question in (lambda: Atspi.Text.get_string_at_offset(ecran, -1, 99),
                 lambda: Atspi.Text.get_text_at_offset(ecran, -1, Atspi.TextBoundaryType.WORD_START),
                 lambda: Atspi.Text.get_text(enfants["7"], 0, -1),
                 lambda: Atspi.EditableText.insert_text(enfants["7"], 0, "1", 1)):
    try:
        question()
    except Exception:
        pass
if texte.getText(0, -1) != "π×2,5 é":
    echouer(f"après les questions hors bornes : « {texte.getText(0, -1)} »")
print("ok: attributs par défaut, réponse vide aux bornes hors du texte ; le programme répond encore")

# Edits: each through the field's rule; into the lone "0", a text replaces
# it; an emoji is refused whole, with the error sound.
ecrire("0")
debut = len(evenements)
if not editable.insertText(1, "5", 1) or not pomper(5, lambda: texte.getText(0, -1) == "5"):
    echouer(f"insertText dans le 0 : « {texte.getText(0, -1)} »")
ecrire("12+345")
debut = len(evenements)
if not editable.insertText(3, "*2", 2) or not pomper(5, lambda: texte.getText(0, -1) == "12+*2345"):
    echouer(f"insertText(3, *2) : « {texte.getText(0, -1)} »")
if not pomper(5, lambda: any(t == "object:text-changed:insert" and (d1, d2, d) == (3, 2, "*2")
                             for t, _, d1, d2, d in evenements[debut:])):
    echouer(f"insertText : aucun text-changed:insert (3, 2, « *2 ») : {evenements[debut:]}")
if not editable.deleteText(2, 5) or not pomper(5, lambda: texte.getText(0, -1) == "12345"):
    echouer(f"deleteText(2, 5) : « {texte.getText(0, -1)} »")
if not pomper(5, lambda: any(t == "object:text-changed:delete" and (d1, d2, d) == (2, 3, "+*2")
                             for t, _, d1, d2, d in evenements[debut:])):
    echouer(f"deleteText : aucun text-changed:delete (2, 3, « +*2 ») : {evenements[debut:]}")
erreurs = journal_erreurs()
# (ATK's edits give no result: the adaptor answers true whatever happens.)
editable.insertText(0, "\U0001F600", 1)
if not pomper(5, lambda: journal_erreurs() == erreurs + 1):
    echouer(f"émoji refusé sans le son d'erreur ({journal_erreurs() - erreurs} sons d'erreur)")
if texte.getText(0, -1) != "12345":
    echouer(f"après l'émoji refusé : « {texte.getText(0, -1)} »")
print("ok: EditableText insère et supprime par la règle de l'écran, avec ses événements ; l'émoji refusé "
      "avec le son d'erreur")

# The cursor moved by keys, the text unchanged: each move is told.
debut = len(evenements)
for touche, position in (("Home", 0), ("Right", 1), ("End", 5), ("Left", 4)):
    subprocess.run(["xdotool", "key", touche], check=True)
    if not pomper(5, lambda: any(t == "object:text-caret-moved" and d1 == position
                                 for t, _, d1, _, _ in evenements[debut:])):
        echouer(f"{touche} : aucun text-caret-moved à {position} : {evenements[debut:]}")
    if texte.caretOffset != position:
        echouer(f"{touche} : curseur à {texte.caretOffset} au lieu de {position}")
    debut = len(evenements)
if texte.getText(0, -1) != "12345":
    echouer(f"les flèches ont changé l'écran : « {texte.getText(0, -1)} »")
print("ok: Home, Right, End et Left annoncés par text-caret-moved à 0, 1, 5 et 4")

enfants["Radians"].queryAction().doAction(0)
if not pomper(5, lambda: coche("Radians") and not coche("Degrés")):
    echouer("le clic sur Radians ne le coche pas")
if not pomper(5, lambda: any(t == "object:state-changed:checked" and n == "Radians" and d1 == 1
                             for t, n, d1, _, _ in evenements)):
    echouer(f"aucun state-changed:checked pour Radians : {evenements}")
print("ok: Radians coché par son action, avec son événement")

# Tab from the display: the focus goes to Degrés, and is announced.
subprocess.run(["xdotool", "key", "Tab"], check=True)
if not pomper(5, lambda: any(t == "object:state-changed:focused" and n == "Degrés" and d1 == 1
                             for t, n, d1, _, _ in evenements)):
    echouer(f"Tab : aucun state-changed:focused pour Degrés : {evenements}")
if not etats(enfants["Degrés"]).contains(pyatspi.STATE_FOCUSED) or etats(ecran).contains(pyatspi.STATE_FOCUSED):
    echouer("après Tab, le focus n'est pas sur Degrés seul")
print("ok: Tab mène le focus à Degrés, annoncé par state-changed:focused")

# The arrow keys move the choice within the group: the other button takes
# the focus and is chosen; back to Degrés at the end.
for touche, nom, autre in (("Right", "Radians", "Degrés"), ("Up", "Degrés", "Radians"),
                           ("Down", "Radians", "Degrés"), ("Left", "Degrés", "Radians")):
    subprocess.run(["xdotool", "key", touche], check=True)
    if not pomper(5, lambda: etats(enfants[nom]).contains(pyatspi.STATE_FOCUSED) and coche(nom)
                  and not coche(autre)):
        echouer(f"{touche} : « {nom} » sans le focus ou sans le choix")
print("ok: les flèches passent le focus et le choix de Degrés à Radians et retour")

# The alarm armed through its button's action: the window's title changes,
# and says so; the button, built anew, is still the same object, whose
# action disarms it.
titre = fenetre.name
if not etats(fenetre[14]).contains(pyatspi.STATE_CHECKABLE) or etats(fenetre[14]).contains(pyatspi.STATE_CHECKED):
    echouer("le réveil désarmé devrait être une bascule non cochée")
debut = len(evenements)
fenetre[14].queryAction().doAction(0)
if not pomper(5, lambda: fenetre.name.startswith("Réveil à ")):
    echouer(f"réveil armé : la fenêtre s'appelle « {fenetre.name} »")
heure = fenetre.name[len("Réveil à "):len("Réveil à ") + 5]
if not pomper(5, lambda: etats(fenetre[14]).contains(pyatspi.STATE_CHECKED)
              and fenetre[14].description == "Réveil armé pour " + heure
              and any(t == "object:state-changed:checked" and n.startswith("Réveil ") and d1 == 1
                      for t, n, d1, _, _ in evenements[debut:])):
    echouer(f"réveil armé : coché {coche_reveil()}, « {fenetre[14].description} », {evenements[debut:]}")
if not pomper(5, lambda: any(t == "object:property-change:accessible-name" and n.startswith("Réveil à ")
                             for t, n, _, _, _ in evenements)):
    echouer(f"aucun changement de nom annoncé pour la fenêtre : {evenements}")
debut = len(evenements)
fenetre[14].queryAction().doAction(0)
if not pomper(5, lambda: fenetre.name == titre):
    echouer(f"réveil désarmé : la fenêtre s'appelle « {fenetre.name} »")
if not pomper(5, lambda: not coche_reveil() and fenetre[14].description.startswith("Réveil : ")
              and any(t == "object:state-changed:checked" and d1 == 0 for t, _, d1, _, _ in evenements[debut:])):
    echouer(f"réveil désarmé : coché {coche_reveil()}, « {fenetre[14].description} », {evenements[debut:]}")
print(f"ok: la bascule du réveil cochée une fois armé, « Réveil armé pour {heure} », décochée une fois désarmé")
print(f"ok: armé par son action, le réveil renomme la fenêtre « Réveil à … », annoncé ; désarmé, « {titre} »")


# The stopwatch started through its action: its readings, one a second,
# are not announced (its start may be).
debut = len(evenements)
enfants["Chronomètre"].queryAction().doAction(0)
pomper(3.5)
lectures = [d for t, n, _, _, d in evenements[debut:] if t == "object:text-changed:insert" and n == "Écran"]
annonces = [d for t, n, _, _, d in evenements[debut:] if t == "object:announcement"]
if len(lectures) < 3 or len(annonces) > 1:
    echouer(f"chronomètre : lectures {lectures}, annonces {annonces}")
enfants["Chronomètre"].queryAction().doAction(0)
print(f"ok: le chronomètre en marche, {len(lectures)} lectures, {len(annonces)} annonce")

# The focus leaves the window for the screen's root, then comes back: the
# window says it is deactivated, then activated again, and the control that
# kept the focus says so anew. Moving the focus within it never
# deactivates it.
def depuis(debut, type_, nom):
    return any(t == type_ and n == nom for t, n, _, _, _ in evenements[debut:])


if depuis(0, "window:deactivate", fenetre.name):
    echouer(f"Tab a désactivé la fenêtre : {evenements}")
racine = subprocess.run(["xwininfo", "-root"], check=True, capture_output=True, text=True).stdout
racine = next(m for m in racine.split() if m.startswith("0x"))
x_fenetre = subprocess.run(["xdotool", "search", "--class", "Vornicelle"], check=True, capture_output=True,
                           text=True).stdout.split()[0]
debut = len(evenements)
subprocess.run(["xdotool", "windowfocus", racine], check=True)
if not pomper(5, lambda: depuis(debut, "window:deactivate", fenetre.name)):
    echouer(f"le focus parti, aucun window:deactivate : {evenements[debut:]}")
debut = len(evenements)
subprocess.run(["xdotool", "windowfocus", x_fenetre], check=True)
if not pomper(5, lambda: depuis(debut, "window:activate", fenetre.name)):
    echouer(f"le focus revenu, aucun window:activate : {evenements[debut:]}")
if not pomper(5, lambda: any(t == "object:state-changed:focused" and n == "Degrés" and d1 == 1
                             for t, n, d1, _, _ in evenements[debut:])):
    echouer(f"le focus revenu, Degrés ne l'annonce pas : {evenements[debut:]}")
print("ok: le focus parti puis revenu, la fenêtre désactivée puis activée, Degrés annonce son focus")


# A screen reader's key listener hears every key typed in the window,
# presses and releases, before the window acts on them; a key it takes
# (its own commands) never reaches the window.
ecran.queryComponent().grabFocus()
if not pomper(5, lambda: etats(ecran).contains(pyatspi.STATE_FOCUSED)):
    echouer("l'écran ne reprend pas le focus")
touches = []


def entendre_touche(e):
    touches.append((e.type, e.event_string))
    return e.event_string == "9"  # taken


pyatspi.Registry.registerKeystrokeListener(entendre_touche, mask=pyatspi.allModifiers(),
                                           kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                           synchronous=True, preemptive=True)
pomper(0.5)
avant = texte.getText(0, -1)
subprocess.Popen(["xdotool", "type", "--delay", "100", "193"])
appuis = lambda: [s for t, s in touches if t == pyatspi.KEY_PRESSED_EVENT]
relachements = lambda: [s for t, s in touches if t == pyatspi.KEY_RELEASED_EVENT]
# The last release comes a little after the last press has typed its "3".
if not pomper(10, lambda: len(appuis()) >= 3 and len(relachements()) >= 3 and texte.getText(0, -1).endswith("3")):
    echouer(f"touches entendues : {touches}, écran « {texte.getText(0, -1)} »")
if appuis() != ["1", "9", "3"] or len([t for t, _ in touches if t == pyatspi.KEY_RELEASED_EVENT]) < 3:
    echouer(f"touches entendues : {touches}")
if texte.getText(0, -1) not in (avant + "13", "13"):
    echouer(f"1 9 3 tapés, 9 pris par le lecteur : l'écran montre « {texte.getText(0, -1)} »")
pyatspi.Registry.deregisterKeystrokeListener(entendre_touche, mask=pyatspi.allModifiers(),
                                             kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT))
print(f"ok: 1 9 3 tapés, entendus par le lecteur ({len(touches)} appuis et relâchements), 9 pris par lui ;"
      f" l'écran montre « {texte.getText(0, -1)} »")

# The close question, with an alarm armed: an alert on the bus beside the
# window, with its title, its message and its two buttons, the focus on
# "Oui"; behind it, the window's actions do nothing, as real clicks do.
subprocess.run(["xdotool", "key", "Escape"], check=True)
heure = f"{(time.localtime().tm_hour + 2) % 24}.30"
subprocess.run(["xdotool", "type", "--delay", "50", heure], check=True)
if not pomper(5, lambda: texte.getText(0, -1) == heure):
    echouer(f"écran « {texte.getText(0, -1)} » au lieu de « {heure} »")
fenetre[14].queryAction().doAction(0)
if not pomper(5, lambda: fenetre.name.startswith("Réveil à ")):
    echouer(f"réveil armé : la fenêtre s'appelle « {fenetre.name} »")
armee = fenetre.name
debut = len(evenements)
subprocess.run([os.environ["FERMER"], x_fenetre], check=True)
if not pomper(10, lambda: appli.childCount == 3 and any(
        t == "object:state-changed:focused" and n == "Oui" and d1 == 1 for t, n, d1, _, _ in evenements[debut:])):
    echouer(f"la question n'apparaît pas : {[c.getRoleName() for c in appli]}, {evenements[debut:]}")
question = appli[2]
# By role, not by the role's name, which at-spi2-core 2.56 (Debian 13) spells
# "button" where 2.46 says "push button".
contenu = [(c.getRole(), c.name) for c in question]
message = "Le réveil est réglé pour " + armee[len("Réveil à "):] + ". Voulez-vous quitter ?"
if question.getRole() != pyatspi.ROLE_ALERT or question.name != "Réveil actif" or \
        contenu != [(pyatspi.ROLE_LABEL, message), (pyatspi.ROLE_PUSH_BUTTON, "Oui"),
                    (pyatspi.ROLE_PUSH_BUTTON, "Non")]:
    echouer(f"question : {question.getRoleName()} « {question.name} », {contenu}")
if not question.getState().contains(pyatspi.STATE_ACTIVE) or fenetre.getState().contains(pyatspi.STATE_ACTIVE):
    echouer("la question ouverte, elle n'est pas la fenêtre active")
if not pomper(5, lambda: depuis(debut, "window:activate", "Réveil actif")):
    echouer(f"aucun window:activate pour la question : {evenements[debut:]}")
for b in (question[1], question[2]):
    a = b.queryAction()
    if a.nActions != 1 or a.getName(0) != "click":
        echouer(f"actions de « {b.name} » : {[a.getName(i) for i in range(a.nActions)]}")
subprocess.run(["xdotool", "key", "Tab"], check=True)
if not pomper(5, lambda: any(t == "object:state-changed:focused" and n == "Non" and d1 == 1
                             for t, n, d1, _, _ in evenements[debut:])):
    echouer(f"Tab dans la question : aucun focus sur Non : {evenements[debut:]}")
print(f"ok: la question « {question.name} » sur le bus : « {message} », Oui puis Non avec le focus")

avant = texte.getText(0, -1)
enfants["7"].queryAction().doAction(0)
fenetre[14].queryAction().doAction(0)
pomper(1)
if texte.getText(0, -1) != avant or fenetre.name != armee:
    echouer(f"derrière la question : l'écran « {texte.getText(0, -1)} », la fenêtre « {fenetre.name} »")
print("ok: derrière la question, « 7 » et « Réveil » ne font rien")

question[2].queryAction().doAction(0)
if not pomper(5, lambda: appli.childCount == 2):
    echouer("Non : la question reste sur le bus")
if fenetre.name != armee:
    echouer(f"Non : la fenêtre s'appelle « {fenetre.name} »")
fenetre[14].queryAction().doAction(0)
if not pomper(5, lambda: not fenetre.name.startswith("Réveil à ")):
    echouer("le réveil ne se désarme pas après la question")
print("ok: Non par son action, la question quitte le bus, le réveil reste armé ; puis désarmé")
