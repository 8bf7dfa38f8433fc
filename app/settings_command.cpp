#include "app/settings_command.h"

#include "platform/store/settings_store.h"

namespace jv {
namespace {

constexpr int kOk = 0;
constexpr int kAbsent = 1;
constexpr int kError = 2;

constexpr const char* kUsage = "usage: settings [--data-dir DIR] list | get KEY | set KEY VALUE | delete KEY";

// One entry per line, whatever the text holds.
std::string Escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

int Fail(std::ostream& err, const std::string& message) {
    err << "settings: " << message << "\n";
    return kError;
}

}  // namespace

int RunSettingsCommand(const std::string& dataDir, const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err) {
    if (args.empty()) return Fail(err, kUsage);
    const std::string& verb = args[0];
    std::size_t wanted = verb == "list" ? 1 : verb == "get" || verb == "delete" ? 2 : verb == "set" ? 3 : 0;
    if (wanted == 0) return Fail(err, "unknown action '" + verb + "'; " + kUsage);
    if (args.size() != wanted) return Fail(err, "'" + verb + "' takes " + std::to_string(wanted - 1) +
                                                    " argument(s); " + kUsage);

    // Check everything before the database is touched: a bad call changes nothing.
    std::string error;
    if (wanted >= 2 && !ValidatePrefKey(args[1], error)) return Fail(err, error);
    StoredValue value;
    if (verb == "set" && !ParseTypedValue(args[2], value, error)) return Fail(err, error);

    // A moved-aside database is said on err and the command goes on with the
    // fresh one. A read-only one can still be listed and read; a change it
    // cannot keep, or a store with nothing read from disk, is an error (the
    // notice is the line).
    auto store = SettingsStore::OpenDirectory(dataDir, err);
    const bool changes = verb == "set" || verb == "delete";
    if (changes ? !store->persistent() : !store->readable()) return kError;

    if (verb == "list") {
        for (auto& [key, v] : store->Entries())
            out << Escaped(key) << '\t' << TypeName(TypeOf(v)) << '\t' << Escaped(FormatStoredValue(v)) << '\n';
        return kOk;
    }
    const std::string& key = args[1];
    if (verb == "get") {
        const StoredValue* v = store->Find(key);
        if (!v) return kAbsent;
        out << FormatStoredValue(*v) << '\n';
        return kOk;
    }
    if (verb == "set") return store->Set(key, std::move(value)) ? kOk : kError;
    // delete
    if (!store->Find(key)) return kAbsent;
    return store->Delete(key) ? kOk : kError;
}

}  // namespace jv
