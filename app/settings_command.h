#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace jv {

// `jollyvale settings [--data-dir DIR] list | get KEY | set KEY VALUE | delete KEY`
// on the database in dataDir (empty: the default data directory). `args` are
// the words after the options. `list` prints key<TAB>type<TAB>value lines in
// key order (tab, newline and backslash escaped); `get` prints the value.
// Returns 0 on success, 1 when the key is absent (get, delete), 2 on an error,
// with one line on `err`. VALUE is typed as the runner's --set types it.
int RunSettingsCommand(const std::string& dataDir, const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err);

}  // namespace jv
