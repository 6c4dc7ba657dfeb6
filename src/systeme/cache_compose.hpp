// The X compose table's cache. At every start libX11 reads and compiles the
// compose table of the locale (several thousand lines) for each input
// method that Tk opens, unless it may keep the compiled table in a cache
// folder: the one named by XCOMPOSECACHE, else ~/.compose-cache if the user
// has made it (Compose(5)). It never uses one for root.
#pragma once

#include <optional>
#include <string>

namespace systeme {

// When XCOMPOSECACHE is unset, the user is not root and has no
// ~/.compose-cache, and no file-size limit below a few megabytes is set on
// us, points XCOMPOSECACHE at our own folder "vornicelle/compose"
// in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), made private
// (0700) as creer_dossier_prive makes it: from the folder that holds the
// user's cache folder down, by the rule of the state files (no link of
// anyone else's is followed on the way), and keeps the setting from our
// children (the players, `at`, the browser). A cache file of ours there that
// is empty or that we may not read is removed, to be made again. Gives the
// folder, or nothing
// when everything was left as it was (among others when the folder cannot
// be made). To be called before Tk starts.
std::optional<std::string> preparer_cache_compose();

}  // namespace systeme
